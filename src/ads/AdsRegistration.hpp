#pragma once

namespace av {

class ComponentRegistry;
class PlayCommands;

// Adds rewarded ads and the connection checks before them.
void registerAds(ComponentRegistry& registry, PlayCommands& commands);

}  // namespace av
