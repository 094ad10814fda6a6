#pragma once
// The scene's navigation mesh: built on first use after the scene's surfaces woke, dropped
// when the scene changes.
#include <vector>

#include "platform/app/Engine.hpp"
#include "platform/navmesh/NavMesh.hpp"

namespace av {

class NavMeshSurface;

class NavMeshSystem : public EngineSystem {
public:
    static NavMeshSystem& of(Engine& engine);
    explicit NavMeshSystem(Engine& engine) : engine_(engine) {}

    void add(NavMeshSurface& surface);
    void remove(NavMeshSurface& surface);
    void sceneWillChange() override;
    // When every surface moved by the same amount the mesh moves with them; when only some
    // did, it is built again on next use.
    void objectsShifted(const std::vector<GameObject*>& roots, const Vec3& delta) override;

    // Built now if anything changed since; null while there is no walkable surface.
    const NavMesh* mesh();
    // The triangles a build would use, for tests and benches.
    NavGeometry gather() const;
    int builds() const { return builds_; }

private:
    Engine& engine_;
    std::vector<Ref<NavMeshSurface>> surfaces_;
    NavMesh mesh_;
    bool dirty_ = false;
    bool built_ = false;
    int builds_ = 0;
};

}  // namespace av
