#pragma once

namespace av {

class ComponentRegistry;

// Adds rewarded ads and the connection checks before them.
void registerAds(ComponentRegistry& registry);

}  // namespace av
