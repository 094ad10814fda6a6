#pragma once
#include "platform/scene/Component.hpp"

namespace av {

class Slider;
template <class T> class Schema;

// The settings panel's volume slider drives the master volume of everything the game plays.
// The slider starts at half in every scene, so the volume comes back to half with each scene.
class volumecamera : public Component {
public:
    static void describe(Schema<volumecamera>& s);

    Ref<Slider> slidervolumec1;  // 0 … 1

    void start() override;
    void update() override;
};

}  // namespace av
