#pragma once

namespace av {

class ComponentRegistry;

// Adds the plain mesh shapes.
void registerPlatformGeometry(ComponentRegistry& registry);

}  // namespace av
