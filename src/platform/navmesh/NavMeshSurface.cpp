/*
 * Ties a surface component's lifetime to the navigation system: it joins the list on awake and
 * leaves it on destroy, and both mark the mesh for rebuilding. settings() hands its fields over
 * when a build asks for them.
 */
#include "platform/navmesh/NavMeshSurface.hpp"

#include "platform/navmesh/NavMeshSystem.hpp"
#include "platform/schema/Schema.hpp"

namespace av {

void NavMeshSurface::describe(Schema<NavMeshSurface>& s) {
    s.field("includeChildren", &NavMeshSurface::includeChildren);
    s.field("cellSize", &NavMeshSurface::cellSize);
    s.field("cellHeight", &NavMeshSurface::cellHeight);
    s.field("agentRadius", &NavMeshSurface::agentRadius);
    s.field("agentHeight", &NavMeshSurface::agentHeight);
    s.field("agentMaxClimb", &NavMeshSurface::agentMaxClimb);
    s.field("agentMaxSlope", &NavMeshSurface::agentMaxSlope);
}

void NavMeshSurface::awake() { NavMeshSystem::of(engine()).add(*this); }

void NavMeshSurface::onDestroy() {
    // Looks the system up without of(), which would create a new one just to remove a surface from
    // it.
    if (auto* system = engine().system<NavMeshSystem>()) system->remove(*this);
}

NavMeshSettings NavMeshSurface::settings() const {
    NavMeshSettings s;
    s.cellSize = cellSize;
    s.cellHeight = cellHeight;
    s.agentRadius = agentRadius;
    s.agentHeight = agentHeight;
    s.agentMaxClimb = agentMaxClimb;
    s.agentMaxSlope = agentMaxSlope;
    return s;
}

}  // namespace av
