#pragma once
// The driving screen's speed readout: writes the car's speed into a label every frame, in
// whole km/h ("57 km/h"). Placed right after the car's CarController, so the label reads the
// same frame's speed for whatever mirrors it later in the frame (the dashboard's panel).
//   {"type": "Speedometer", "car": "@carro#CarController", "label": "@velocimetro#Text"}
#include "platform/scene/Component.hpp"
#include "platform/scene/Ref.hpp"

namespace av {

template <class T> class Schema;
class CarController;
class Text;

class Speedometer : public Component {
public:
    static void describe(Schema<Speedometer>& s);

    Ref<CarController> car;
    Ref<Text> label;

    void update() override;
};

}  // namespace av
