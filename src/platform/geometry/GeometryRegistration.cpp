/*
 * Registers the MeshShape component under the name "MeshShape" in the registry it is given.
 */
#include "platform/geometry/GeometryRegistration.hpp"

#include "platform/geometry/MeshShape.hpp"
#include "platform/schema/ComponentRegistry.hpp"

namespace av {

void registerPlatformGeometry(ComponentRegistry& registry) { registry.add<MeshShape>("MeshShape"); }

}  // namespace av
