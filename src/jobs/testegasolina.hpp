#pragma once
#include "platform/scene/Component.hpp"
#include "platform/scene/GameObject.hpp"
#include "platform/ui/Button.hpp"

namespace av {

template <class T> class Schema;
class CarController;

// The fuel pump, on a trigger volume at the station. A car that stays in the volume is filled
// at refillSpeed litres a second and charged 10 a second while its tank holds 61 litres or
// less; whatever leaves the volume pays 5 for every litre the held car was last found missing.
// The fill and stop buttons only swap with each other.
class testegasolina : public Component {
public:
    static void describe(Schema<testegasolina>& s);

    Ref<CarController> targetVehicle;
    float refillSpeed = 1.0f;
    float capacidade = 0.0f;
    Ref<CarController> litros;
    Ref<Button> encher;
    Ref<Button> parar;

    static constexpr float kLitrosCobradosPorTempo = 61.0f;
    static constexpr float kPrecoPorSegundo = 10.0f;
    static constexpr float kPrecoPorLitroFaltando = 5.0f;

    void start() override;
    void onTriggerStay(Collider& other) override;
    void onTriggerExit(Collider& other) override;

    void encherg();
    void pararg();
};

}  // namespace av
