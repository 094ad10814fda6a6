#pragma once
#include <vector>

#include "platform/scene/Component.hpp"

namespace av {

class GameObject;
template <class T> class Schema;

// A window shown over the scene (the settings panel's) hides, while it is open, the scene's
// objects listed in `ocultar`: buttons left under an opaque panel would still take its
// clicks. When the window closes, what it hid comes back; what was already hidden stays so.
// It watches the window, so any switch may open and close it; Escape (a phone's back
// button) closes it too.
class janelasobreposta : public Component {
public:
    static void describe(Schema<janelasobreposta>& s);

    Ref<GameObject> janela;
    std::vector<Ref<GameObject>> ocultar;

    void update() override;

private:
    void mostrarOcultos();
    bool aberta_ = false;
    std::vector<Ref<GameObject>> ocultos_;  // what this window hid
};

}  // namespace av
