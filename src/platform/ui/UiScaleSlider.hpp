#pragma once
// The settings panel's "Tamanho da interface" slider: the player's UI scale factor, kept in
// the store (UiScaleSetting). On start the stored factor goes on the slider without notifying;
// a move by the player stores it, and the next frame draws the widgets at that size. Nothing
// is written until the player moves it.
#include "platform/scene/Component.hpp"

namespace av {

class Slider;
template <class T> class Schema;

class UiScaleSlider : public Component {
public:
    static void describe(Schema<UiScaleSlider>& s);
    Ref<Slider> slider;
    void start() override;
};

}  // namespace av
