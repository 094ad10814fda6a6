#pragma once
#include <vector>

#include "platform/scene/Component.hpp"
#include "platform/scene/GameObject.hpp"

namespace av {

template <class T> class Schema;

// The companion: picked up at one marker, dropped off at another, and shown seated in the
// car in use while on board. Seated figures are per car, by SelectionCar::carroatual at the
// moment of each step, so changing cars on the way leaves her figure in the old one.
class namorada : public Component {
public:
    static void describe(Schema<namorada>& s);

    Ref<GameObject> personagemempe;
    std::vector<Ref<GameObject>> personagenscarro;
    Ref<GameObject> cuboentregar;
    Ref<GameObject> cubopegar;
    bool condicao = false;

    void pegar();
    void deixar();
    void entrarcarro();
    void saircarro();

private:
    GameObject& sentada() const;
};

}  // namespace av
