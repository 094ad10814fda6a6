#pragma once

namespace av {

class ComponentRegistry;

// Adds the play-script commands of the engine's folders below this one (driving, for now).
void registerPlatformPlay(ComponentRegistry& registry);

}  // namespace av
