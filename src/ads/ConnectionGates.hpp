#pragma once
// Two gates that follow the network every frame and survive scene loads: one makes a
// button usable only while online, the other shows an object only while online.
#include "platform/scene/Component.hpp"
#include "platform/scene/GameObject.hpp"
#include "platform/ui/Button.hpp"

namespace av {

template <class T> class Schema;

class CheckConnection : public Component {
public:
    static void describe(Schema<CheckConnection>& s);

    bool Conected = false;
    bool NotConected = false;
    Ref<Button> Botoes;

    void awake() override;
    void update() override;
};

class checarConeccao : public Component {
public:
    static void describe(Schema<checarConeccao>& s);

    bool Conected = false;
    bool NotConected = false;
    Ref<GameObject> desativar;

    void awake() override;
    void update() override;
};

}  // namespace av
