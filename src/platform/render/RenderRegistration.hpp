#pragma once

namespace av {

class ComponentRegistry;

// Adds textures, materials, renderers and cameras.
void registerPlatformRender(ComponentRegistry& registry);

}  // namespace av
