/*
 * Adds the navigation components to a registry under the names by which a scene's "type" finds
 * them.
 */
#include "platform/nav/NavMeshAgent.hpp"
#include "platform/nav/NavMeshSurface.hpp"
#include "platform/nav/PathMover.hpp"
#include "platform/schema/ComponentRegistry.hpp"

namespace av {

void registerNavTypes(ComponentRegistry& registry) {
    registry.add<NavMeshSurface>("NavMeshSurface");
    registry.add<NavMeshAgent>("NavMeshAgent");
    registry.add<PathMover>("PathMover");
}

}  // namespace av
