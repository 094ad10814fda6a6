#pragma once

namespace av {

class ComponentRegistry;

// Adds colliders, bodies and wheel colliders.
void registerPlatformPhysics(ComponentRegistry& registry);

}  // namespace av
