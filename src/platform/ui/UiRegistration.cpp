/*
 * Adds the platform's UI component types to a ComponentRegistry, each under a text name, so that
 * one call covers the widgets, marks, notices and layout rectangles.
 */
#include "platform/ui/UiRegistration.hpp"

#include "platform/schema/ComponentRegistry.hpp"
#include "platform/ui/ActiveWith.hpp"
#include "platform/ui/Button.hpp"
#include "platform/ui/ButtonMarks.hpp"
#include "platform/ui/Notice.hpp"
#include "platform/ui/ObjectSwitch.hpp"
#include "platform/ui/SceneStart.hpp"
#include "platform/ui/UiScaleSlider.hpp"
#include "platform/ui/Widgets.hpp"
#include "platform/ui/draw/UiRect.hpp"

namespace av {

// Each string equals its class name here, but nothing ties the two: renaming a class leaves the
// string as it was, and a new component type needs a line of its own.
void registerPlatformUi(ComponentRegistry& registry) {
    registry.add<Button>("Button");
    registry.add<Text>("Text");
    registry.add<TextMesh>("TextMesh");
    registry.add<InputField>("InputField");
    registry.add<Slider>("Slider");
    registry.add<ObjectSwitch>("ObjectSwitch");
    registry.add<SceneStart>("SceneStart");
    registry.add<ActiveWith>("ActiveWith");
    registry.add<Notice>("Notice");
    registry.add<SelectedWhenActive>("SelectedWhenActive");
    registry.add<SelectedAtQuality>("SelectedAtQuality");
    registry.add<UiScaleSlider>("UiScaleSlider");
    registry.add<UiRect>("UiRect");
    registry.add<UiCanvas>("UiCanvas");
}

}  // namespace av
