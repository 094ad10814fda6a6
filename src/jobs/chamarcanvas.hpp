#pragma once
#include <string>

#include "platform/scene/Component.hpp"
#include "platform/scene/GameObject.hpp"
#include "platform/ui/Button.hpp"

namespace av {

template <class T> class Schema;

// A place-bound panel: shown while a collider tagged `nometag` is in this trigger volume,
// until the close button is pressed. The first tagged collider to leave hides it, even with
// another still inside.
class chamarcanvas : public Component {
public:
    static void describe(Schema<chamarcanvas>& s);

    bool ToDentro = false;
    Ref<GameObject> Canvas1;
    std::string nometag;
    Ref<Button> desativaracanvas;

    void start() override;
    void update() override;
    void onTriggerEnter(Collider& other) override;
    void onTriggerExit(Collider& other) override;

    void todentrof() { ToDentro = false; }
    void todentrofal() { ToDentro = false; }
};

}  // namespace av
