#pragma once
#include "platform/scene/Component.hpp"
#include "platform/scene/GameObject.hpp"
#include "platform/ui/Button.hpp"

namespace av {

template <class T> class Schema;

// Air suspension: four buttons raise and lower the front and the rear axle of the car in use
// by a fixed step on its physics wheels' suspension distance. Nothing is stored; a scene
// starts again from the car's own springs.
class suspensaoar : public Component {
public:
    static void describe(Schema<suspensaoar>& s);

    static constexpr float kPasso = 0.05f;

    Ref<Button> frentecima;
    Ref<Button> frentebaixo;
    Ref<Button> trascima;
    Ref<Button> trasbaixo;
    // The car's physics wheels, found by name when the scene starts (the active car's first).
    Ref<GameObject> FR;
    Ref<GameObject> FL;
    Ref<GameObject> BR;
    Ref<GameObject> BL;

    void start() override;

    void frentcima();
    void frentbaixo();
    void tracima();
    void trabaixo();

private:
    static void mover(const Ref<GameObject>& direita, const Ref<GameObject>& esquerda, float passo);
};

}  // namespace av
