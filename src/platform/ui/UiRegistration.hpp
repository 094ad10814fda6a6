#pragma once

namespace av {

class ComponentRegistry;

// Adds the widgets, their marks and their layout rectangles.
void registerPlatformUi(ComponentRegistry& registry);

}  // namespace av
