#pragma once

namespace av {

class ComponentRegistry;

// Adds the windowed run's play-script commands.
void registerPlatformWindow(ComponentRegistry& registry);

}  // namespace av
