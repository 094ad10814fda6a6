/*
 * Fills a component registry with the engine's own types, tying the name used in scene files to
 * each C++ class. Each add stores a way to create the component and the steps it overrides, and
 * runs the type's describe if it has one. The physics, vehicle and navigation types come from
 * functions of their own, called with the same registry.
 */
#include "platform/schema/ComponentRegistry.hpp"
#include "platform/audio/AudioSource.hpp"
#include "platform/render/Camera.hpp"
#include "platform/render/MaterialAsset.hpp"
#include "platform/geometry/MeshShape.hpp"
#include "platform/render/Renderer.hpp"
#include "platform/render/TextureAsset.hpp"
#include "platform/ui/ActiveWith.hpp"
#include "platform/ui/Button.hpp"
#include "platform/ui/ButtonMarks.hpp"
#include "platform/ui/Notice.hpp"
#include "platform/ui/ObjectSwitch.hpp"
#include "platform/ui/SceneStart.hpp"
#include "platform/ui/UiScaleSlider.hpp"
#include "platform/ui/Widgets.hpp"
#include "platform/ui/draw/UiRect.hpp"
#include "platform/window/WindowedGame.hpp"

namespace av {

// Declared here instead of in a header, so a change to a signature must be made here too, or the
// program fails to link.
void registerPhysicsTypes(ComponentRegistry& registry);
void registerVehicleTypes(ComponentRegistry& registry);
void registerNavTypes(ComponentRegistry& registry);

// Every engine component a scene file may name.
void registerEngineTypes(ComponentRegistry& registry) {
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
    // The registered name need not match the class: TextureAsset is found as "Texture" and
    // MaterialAsset as "Material".
    registry.add<TextureAsset>("Texture");
    registry.add<MaterialAsset>("Material");
    registry.add<Renderer>("Renderer");
    registry.add<MeshShape>("MeshShape");
    registry.add<Camera>("Camera");
    registry.add<UiRect>("UiRect");
    registry.add<UiCanvas>("UiCanvas");
    registerWindowCommands();
    registerPhysicsTypes(registry);
    registerVehicleTypes(registry);
    registerNavTypes(registry);
    registry.add<AudioSource>("AudioSource");
}

}  // namespace av
