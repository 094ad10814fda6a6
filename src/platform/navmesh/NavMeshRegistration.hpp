#pragma once

namespace av {

class ComponentRegistry;

// Adds navigation mesh surfaces and agents.
void registerPlatformNavMesh(ComponentRegistry& registry);

}  // namespace av
