#pragma once
#include <vector>

#include "platform/scene/Component.hpp"
#include "platform/scene/GameObject.hpp"
#include "platform/ui/Button.hpp"

namespace av {

template <class T> class Schema;

// Holds the player at the chosen one of four places every frame for as long as this
// component is active; the scene switches it off to let the player go.
class guinchar : public Component {
public:
    static void describe(Schema<guinchar>& s);

    static constexpr int kLugares = 4;

    Ref<Transform> player;
    std::vector<Ref<Transform>> cubos;
    std::vector<float> valores;          // not read
    std::vector<Ref<Button>> botoesir;   // not read
    int destino = 0;

    void update() override;

    void destino0() { destino = 0; }
    void destino1() { destino = 1; }
    void destino2() { destino = 2; }
    void destino3() { destino = 3; }
    // The menu's fifth button takes the first place: there are only four.
    void destino4() { destino = 0; }
};

}  // namespace av
