#pragma once

namespace av {

class ComponentRegistry;

// Adds the workshops and shops that change a car or the driver.
void registerCustomisation(ComponentRegistry& registry);

}  // namespace av
