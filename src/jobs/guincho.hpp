#pragma once
#include "platform/math/Math.hpp"
#include "platform/scene/Component.hpp"
#include "platform/scene/GameObject.hpp"

namespace av {

template <class T> class Schema;

// The tow truck's three fixed places (tow yard, job, fuel station): each press moves the object
// that carries this component there and charges the place's price, whatever the balance.
class guincho : public Component {
public:
    static void describe(Schema<guincho>& s);

    Ref<Transform> player;  // kept for the scene; the move is of this component's own object
    Vec3 posiinicial{0.0f};
    Vec3 rotacaoinicial{0.0f};
    float valorguincho = 0.0f;
    Vec3 posiiniciale{0.0f};
    Vec3 rotacaoiniciale{0.0f};
    float valorguinchoe = 0.0f;
    Vec3 posiinicialg{0.0f};
    Vec3 rotacaoinicialg{0.0f};
    float valorguinchog = 0.0f;

    void Setguinchar();
    void Setemprego();
    void Setgasolina();
    // The three places are world positions: they move with the town.
    void onShifted(const Vec3& delta) override;

private:
    void levar(const Vec3& posicao, const Vec3& angulos, float valor);
};

}  // namespace av
