#pragma once
#include "platform/math/Math.hpp"
#include "platform/scene/Component.hpp"

namespace av {

class GameObject;
class Slider;
template <class T> class Schema;

// A car window that slides up and down with a slider: the slider's value is the window's
// local Z, while X and Y stay where `vidroposicao` started. Moves its own object.
class abrirvidro : public Component {
public:
    static void describe(Schema<abrirvidro>& s);

    Ref<GameObject> vidroposicao;
    Vec3 vidro{0.0f};
    bool aberto = false;  // kept for the scenes; nothing reads it
    Ref<Slider> controle;
    float nivelmax = 0.0f;
    float nivelmin = 0.0f;

    void start() override;
    void update() override;
};

}  // namespace av
