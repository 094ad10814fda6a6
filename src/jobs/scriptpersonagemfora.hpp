#pragma once
#include "platform/scene/Component.hpp"
#include "platform/scene/GameObject.hpp"

namespace av {

template <class T> class Schema;

// A trigger volume that puts whoever reaches it at a fixed spot: the walker (tag "Person")
// at localirperson, the car (tag "Player") at localircarro.
class scriptpersonagemfora : public Component {
public:
    static void describe(Schema<scriptpersonagemfora>& s);

    Ref<Transform> person;
    Ref<Transform> carro;
    Ref<Transform> localirperson;
    Ref<Transform> localircarro;

    void onTriggerEnter(Collider& other) override;
};

}  // namespace av
