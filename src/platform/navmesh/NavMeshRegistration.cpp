/*
 * Registers the navigation component types under the names given here, so the registry must get
 * this call before those names are looked up.
 */
#include "platform/navmesh/NavMeshRegistration.hpp"

#include "platform/navmesh/NavMeshAgent.hpp"
#include "platform/navmesh/NavMeshSurface.hpp"
#include "platform/navmesh/PathMover.hpp"
#include "platform/schema/ComponentRegistry.hpp"

namespace av {

void registerPlatformNavMesh(ComponentRegistry& registry) {
    registry.add<NavMeshSurface>("NavMeshSurface");
    registry.add<NavMeshAgent>("NavMeshAgent");
    registry.add<PathMover>("PathMover");
}

}  // namespace av
