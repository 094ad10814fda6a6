#pragma once
#include "platform/scene/Component.hpp"
#include "platform/scene/GameObject.hpp"

namespace av {

template <class T> class Schema;
class WheelCollider;

// A trailer's visible wheels follow its four physics wheels every frame.
class Carretinha : public Component {
public:
    static void describe(Schema<Carretinha>& s);

    Ref<Transform> Roda1;
    Ref<Transform> Roda2;
    Ref<Transform> Roda3;
    Ref<Transform> Roda4;
    Ref<WheelCollider> Collider1;
    Ref<WheelCollider> Collider2;
    Ref<WheelCollider> Collider3;
    Ref<WheelCollider> Collider4;

    void update() override;
};

}  // namespace av
