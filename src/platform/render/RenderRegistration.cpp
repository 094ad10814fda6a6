/*
 * Ties the render component classes to the names scene files use for them, then has the wheel,
 * person and speaker shapes register themselves.
 */
#include "platform/render/RenderRegistration.hpp"

#include "platform/render/Camera.hpp"
#include "platform/render/MaterialAsset.hpp"
#include "platform/render/Renderer.hpp"
#include "platform/render/TextureAsset.hpp"
#include "platform/render/models/PersonShapes.hpp"
#include "platform/render/models/SpeakerShapes.hpp"
#include "platform/render/models/WheelShapes.hpp"
#include "platform/schema/ComponentRegistry.hpp"

namespace av {

void registerPlatformRender(ComponentRegistry& registry) {
    // The registered name differs from the class name: references such as "@id#Texture" use this
    // one.
    registry.add<TextureAsset>("Texture");
    registry.add<MaterialAsset>("Material");
    registry.add<Renderer>("Renderer");
    registry.add<Camera>("Camera");
    models::registerWheelShapes();
    models::registerPersonShapes();
    models::registerSpeakerShapes();
}

}  // namespace av
