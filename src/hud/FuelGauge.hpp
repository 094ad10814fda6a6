#pragma once
// The fuel readout of a driving screen: writes the litres in the car in use's tank into a
// label every frame, as "Combustível: 53 L" (the prefix is the scene's).
//   {"type": "FuelGauge", "label": "@combustivel#Text", "prefix": "Combustível: "}
#include <string>

#include "platform/scene/Component.hpp"
#include "platform/scene/Ref.hpp"

namespace av {

template <class T> class Schema;
class Text;

class FuelGauge : public Component {
public:
    static void describe(Schema<FuelGauge>& s);

    Ref<Text> label;
    std::string prefix;

    void update() override;
};

}  // namespace av
