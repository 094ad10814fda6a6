#pragma once
// A navigation mesh built with Recast from triangles in world space, and the Detour queries
// the agents use. Walkable triangles are those whose slope allows it (wound so that
// cross(v1 - v0, v2 - v0) points up); obstacle triangles are rasterised after them as solid
// ground that no one walks on, so they cut holes that the agent's radius widens.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/math/Math.hpp"

namespace av {

struct NavMeshSettings {
    float cellSize = 0.3f;     // metres across a cell
    float cellHeight = 0.2f;   // metres
    float agentHeight = 2.0f;
    float agentRadius = 0.4f;
    float agentMaxClimb = 0.4f;
    float agentMaxSlope = 45.0f;  // degrees
};

struct NavGeometry {
    std::vector<Vec3> vertices;
    std::vector<std::uint32_t> walkable;   // three indices per triangle
    std::vector<std::uint32_t> obstacles;  // three indices per triangle
};

class NavMesh {
public:
    NavMesh();
    ~NavMesh();
    NavMesh(const NavMesh&) = delete;
    NavMesh& operator=(const NavMesh&) = delete;

    // Replaces the mesh; false with the reason when nothing walkable could be built.
    bool build(const NavGeometry& geometry, const NavMeshSettings& settings, std::string& error);
    void clear();
    bool valid() const;
    // Moves the whole mesh by delta without building it again (a world shift).
    void shift(const Vec3& delta) { origin_ += delta; }
    int polygonCount() const;

    // The point of the mesh nearest to p, looking within `reach` metres across and twice
    // that up and down; false when the mesh is not there.
    bool nearest(const Vec3& p, float reach, Vec3& onMesh) const;
    // The corners of the shortest path from start to end, start excluded, end (or the nearest
    // point to it that can be reached) last. False when start or end is off the mesh.
    bool findPath(const Vec3& start, const Vec3& end, std::vector<Vec3>& corners) const;
    // From start toward target along the surface, stopping at walls; the point reached.
    Vec3 moveAlong(const Vec3& start, const Vec3& target) const;

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
    Vec3 origin_{0.0f};  // where the built mesh's (0, 0, 0) is now: queries are made relative to it
};

}  // namespace av
