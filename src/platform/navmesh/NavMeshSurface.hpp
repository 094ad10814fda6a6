#pragma once
// Marks walkable ground for the navigation mesh: the colliders of its object (and of its
// children), or, where an object has none, the plane or box its MeshShape draws. Every other
// static collider of the scene is an obstacle the mesh goes around. The mesh is built once the
// scene has started, the first time an agent needs it, from every active surface; the first
// surface's settings are used.
#include "platform/navmesh/NavMesh.hpp"
#include "platform/scene/Component.hpp"

namespace av {

template <class T> class Schema;

class NavMeshSurface : public Component {
public:
    static void describe(Schema<NavMeshSurface>& s);

    bool includeChildren = true;
    float cellSize = 0.3f;
    float cellHeight = 0.2f;
    float agentRadius = 0.4f;
    float agentHeight = 2.0f;
    float agentMaxClimb = 0.4f;
    float agentMaxSlope = 45.0f;

    void awake() override;
    void onDestroy() override;

    NavMeshSettings settings() const;
};

}  // namespace av
