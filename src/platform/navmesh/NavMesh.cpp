/*
 * Builds a navigation mesh from triangles with Recast and answers queries on it with Detour.
 * build() runs a chain in which one stage feeds the next: voxel grid, compact grid, regions,
 * contours, polygons, detail heights, and at last the data for a Detour mesh and its query.
 * nearest(), findPath() and moveAlong() first look up the polygon near a point and work from
 * there. They take and return world positions, subtracting origin_ on the way in and adding it on
 * the way out.
 */
#include "platform/navmesh/NavMesh.hpp"

#include <recastnavigation/DetourNavMesh.h>
#include <recastnavigation/DetourNavMeshBuilder.h>
#include <recastnavigation/DetourNavMeshQuery.h>
#include <recastnavigation/Recast.h>

#include <algorithm>
#include <cmath>

namespace av {

namespace {

// Set on walkable polygons by build() and demanded by the query filter; the two must agree, or
// searches find nothing.
constexpr unsigned short kWalkFlag = 1;
// Bounds both the polygons of a path and its corner points, which findPath() keeps in arrays on
// the stack.
constexpr int kMaxPolys = 512;

// Lets unique_ptr release Recast and Detour objects with their own free functions, so the early
// returns in build() need no cleanup.
template <class T, void (*Free)(T*)>
struct Freer {
    void operator()(T* p) const { Free(p); }
};
using Heightfield = std::unique_ptr<rcHeightfield, Freer<rcHeightfield, rcFreeHeightField>>;
using CompactHeightfield = std::unique_ptr<rcCompactHeightfield, Freer<rcCompactHeightfield, rcFreeCompactHeightfield>>;
using ContourSet = std::unique_ptr<rcContourSet, Freer<rcContourSet, rcFreeContourSet>>;
using PolyMesh = std::unique_ptr<rcPolyMesh, Freer<rcPolyMesh, rcFreePolyMesh>>;
using PolyMeshDetail = std::unique_ptr<rcPolyMeshDetail, Freer<rcPolyMeshDetail, rcFreePolyMeshDetail>>;
using DetourMesh = std::unique_ptr<dtNavMesh, Freer<dtNavMesh, dtFreeNavMesh>>;
using DetourQuery = std::unique_ptr<dtNavMeshQuery, Freer<dtNavMeshQuery, dtFreeNavMeshQuery>>;

// Recast's own log goes nowhere; failures come back as the build's error text.
class QuietContext : public rcContext {
public:
    // false switches off the context's logging and timers.
    QuietContext() : rcContext(false) {}
};

}  // namespace

struct NavMesh::Impl {
    DetourMesh mesh;
    // Declared after mesh so that it is destroyed first, as the query keeps a pointer to the mesh.
    DetourQuery query;
    dtQueryFilter filter;
    int polygons = 0;

    Impl() {
        filter.setIncludeFlags(kWalkFlag);
        filter.setExcludeFlags(0);
    }

    // extents are half sizes of the search box. Finding nothing is no failure to Detour, which
    // then leaves the reference 0, so both are tested. Returns 0 with onMesh untouched when no
    // polygon is near. The query must exist, so callers test valid() first.
    dtPolyRef nearestPoly(const Vec3& p, const Vec3& extents, Vec3& onMesh) const {
        dtPolyRef ref = 0;
        float point[3];
        if (dtStatusFailed(query->findNearestPoly(&p.x, &extents.x, &filter, &ref, point)) || !ref) return 0;
        onMesh = {point[0], point[1], point[2]};
        return ref;
    }
};

NavMesh::NavMesh() : impl_(std::make_unique<Impl>()) {}
NavMesh::~NavMesh() = default;

void NavMesh::clear() {
    origin_ = Vec3(0.0f);
    // The query goes before the mesh it points to.
    impl_->query.reset();
    impl_->mesh.reset();
    impl_->polygons = 0;
}

bool NavMesh::valid() const { return impl_->query != nullptr; }
int NavMesh::polygonCount() const { return impl_->polygons; }

// Starts from an empty mesh and stores the result only at the end, so after a failure valid() is
// false. The vertices are taken as they stand, with origin_ at zero.
bool NavMesh::build(const NavGeometry& g, const NavMeshSettings& s, std::string& error) {
    clear();
    if (g.walkable.empty()) return error = "nothing walkable to build a navigation mesh on", false;
    if (!(s.cellSize > 0.0f) || !(s.cellHeight > 0.0f)) return error = "navigation cells need a positive size", false;

    // The grid covers the walkable ground, with the agent's height of room above it.
    Vec3 lo(0.0f), hi(0.0f);
    for (size_t i = 0; i < g.walkable.size(); ++i) {
        const Vec3& v = g.vertices.at(g.walkable[i]);
        // The first vertex seeds both corners, so the box does not stretch to the world's origin.
        lo = i ? glm::min(lo, v) : v;
        hi = i ? glm::max(hi, v) : v;
    }
    lo -= Vec3(s.cellSize, s.cellHeight, s.cellSize);
    hi += Vec3(s.cellSize, s.agentHeight + s.cellHeight, s.cellSize);

    rcConfig cfg{};
    cfg.cs = s.cellSize;
    cfg.ch = s.cellHeight;
    cfg.walkableSlopeAngle = s.agentMaxSlope;
    // Height and radius round up and climb rounds down, so rounding errs towards less walkable
    // ground. With cells of 0.5 by 0.25 high, a height of 1.8 gives 8 cells, a climb of 0.4 gives
    // 1 and a radius of 0.6 gives 2.
    cfg.walkableHeight = static_cast<int>(std::ceil(s.agentHeight / cfg.ch));
    cfg.walkableClimb = static_cast<int>(std::floor(s.agentMaxClimb / cfg.ch));
    cfg.walkableRadius = static_cast<int>(std::ceil(s.agentRadius / cfg.cs));
    // Recast wants this in cells: 12 metres is 24 cells of 0.5.
    cfg.maxEdgeLen = static_cast<int>(12.0f / cfg.cs);
    cfg.maxSimplificationError = 1.3f;
    // Areas in cells, so their real size follows cellSize: at 0.5, an isolated region under 64
    // cells, or 16 square metres, is dropped. Regions below the merge size are joined to a
    // neighbour where possible.
    cfg.minRegionArea = 8 * 8;
    cfg.mergeRegionArea = 20 * 20;
    // Detour's own limit; it refuses mesh data with more vertices in a polygon.
    cfg.maxVertsPerPoly = DT_VERTS_PER_POLYGON;
    cfg.detailSampleDist = cfg.cs * 6.0f;
    cfg.detailSampleMaxError = cfg.ch;
    cfg.bmin[0] = lo.x, cfg.bmin[1] = lo.y, cfg.bmin[2] = lo.z;
    cfg.bmax[0] = hi.x, cfg.bmax[1] = hi.y, cfg.bmax[2] = hi.z;
    rcCalcGridSize(cfg.bmin, cfg.bmax, cfg.cs, &cfg.width, &cfg.height);

    QuietContext ctx;
    const float* verts = &g.vertices.data()->x;
    const int vertexCount = static_cast<int>(g.vertices.size());
    Heightfield solid(rcAllocHeightfield());
    if (!solid || !rcCreateHeightfield(&ctx, *solid, cfg.width, cfg.height, cfg.bmin, cfg.bmax, cfg.cs, cfg.ch))
        return error = "navigation grid too large to allocate", false;

    // Marks the triangles of one list into the grid. They start as RC_NULL_AREA, and just the
    // walkable list goes through the slope test, so obstacles and steep ground still fill cells
    // but cannot be walked on. An empty list counts as success, since a scene may have no
    // obstacles. The indices are copied because Recast takes them as int.
    auto rasterise = [&](const std::vector<std::uint32_t>& list, bool walkable) {
        if (list.empty()) return true;
        const std::vector<int> tris(list.begin(), list.end());
        const int count = static_cast<int>(tris.size() / 3);
        std::vector<unsigned char> areas(static_cast<size_t>(count), RC_NULL_AREA);
        if (walkable) rcMarkWalkableTriangles(&ctx, cfg.walkableSlopeAngle, verts, vertexCount, tris.data(), count, areas.data());
        return rcRasterizeTriangles(&ctx, verts, vertexCount, tris.data(), areas.data(), count, *solid, cfg.walkableClimb);
    };
    // Walkable ground first: where an obstacle covers it, the obstacle's spans come last and win.
    if (!rasterise(g.walkable, true) || !rasterise(g.obstacles, false))
        return error = "navigation triangles could not be rasterised", false;

    // This pass makes low steps above walkable ground walkable, while the next two take away
    // ledges and spots without headroom. It comes first, so it cannot bring back what they
    // removed.
    rcFilterLowHangingWalkableObstacles(&ctx, cfg.walkableClimb, *solid);
    rcFilterLedgeSpans(&ctx, cfg.walkableHeight, cfg.walkableClimb, *solid);
    rcFilterWalkableLowHeightSpans(&ctx, cfg.walkableHeight, *solid);

    CompactHeightfield chf(rcAllocCompactHeightfield());
    if (!chf || !rcBuildCompactHeightfield(&ctx, cfg.walkableHeight, cfg.walkableClimb, *solid, *chf))
        return error = "navigation heightfield could not be built", false;
    // The compact grid replaces the full one, whose memory is not needed any longer.
    solid.reset();
    // Eroding by the agent's radius lets paths treat the agent as a point. It comes first because
    // the distance field and the regions are worked out from the area that is left, and the
    // regions need the distance field.
    if (!rcErodeWalkableArea(&ctx, cfg.walkableRadius, *chf) || !rcBuildDistanceField(&ctx, *chf) ||
        !rcBuildRegions(&ctx, *chf, 0, cfg.minRegionArea, cfg.mergeRegionArea))
        return error = "navigation regions could not be built", false;

    ContourSet contours(rcAllocContourSet());
    if (!contours || !rcBuildContours(&ctx, *chf, cfg.maxSimplificationError, cfg.maxEdgeLen, *contours))
        return error = "navigation contours could not be built", false;
    PolyMesh poly(rcAllocPolyMesh());
    if (!poly || !rcBuildPolyMesh(&ctx, *contours, cfg.maxVertsPerPoly, *poly))
        return error = "navigation polygons could not be built", false;
    PolyMeshDetail detail(rcAllocPolyMeshDetail());
    if (!detail || !rcBuildPolyMeshDetail(&ctx, *poly, *chf, cfg.detailSampleDist, cfg.detailSampleMaxError, *detail))
        return error = "navigation detail mesh could not be built", false;
    // Recast reports success for an empty mesh, so this is tested apart, with a cause that tells
    // the user more than a failed data step would.
    if (poly->npolys == 0) return error = "no walkable area is left once obstacles and the agent's size are taken off", false;

    // Recast leaves the flags to the caller, and the filter passes only polygons that carry
    // kWalkFlag.
    for (int i = 0; i < poly->npolys; ++i) poly->flags[i] = poly->areas[i] == RC_WALKABLE_AREA ? kWalkFlag : 0;

    dtNavMeshCreateParams params{};
    params.verts = poly->verts;
    params.vertCount = poly->nverts;
    params.polys = poly->polys;
    params.polyAreas = poly->areas;
    params.polyFlags = poly->flags;
    params.polyCount = poly->npolys;
    params.nvp = poly->nvp;
    params.detailMeshes = detail->meshes;
    params.detailVerts = detail->verts;
    params.detailVertsCount = detail->nverts;
    params.detailTris = detail->tris;
    params.detailTriCount = detail->ntris;
    // In world units, unlike the cell counts in cfg.
    params.walkableHeight = s.agentHeight;
    params.walkableRadius = s.agentRadius;
    params.walkableClimb = s.agentMaxClimb;
    std::copy(poly->bmin, poly->bmin + 3, params.bmin);
    std::copy(poly->bmax, poly->bmax + 3, params.bmax);
    params.cs = cfg.cs;
    params.ch = cfg.ch;
    // The tree speeds up finding the polygons near a point.
    params.buildBvTree = true;

    unsigned char* data = nullptr;
    int size = 0;
    if (!dtCreateNavMeshData(&params, &data, &size)) return error = "navigation mesh data could not be made", false;
    DetourMesh mesh(dtAllocNavMesh());
    // With DT_TILE_FREE_DATA the mesh owns the data once init succeeds; until then it has to be
    // freed here.
    if (!mesh || dtStatusFailed(mesh->init(data, size, DT_TILE_FREE_DATA))) {
        dtFree(data);
        return error = "navigation mesh could not be set up", false;
    }
    DetourQuery query(dtAllocNavMeshQuery());
    if (!query || dtStatusFailed(query->init(mesh.get(), 2048))) return error = "navigation query could not be set up", false;
    // Moving the mesh leaves its address unchanged, so the query's pointer to it stays valid.
    impl_->mesh = std::move(mesh);
    impl_->query = std::move(query);
    impl_->polygons = poly->npolys;
    return true;
}

bool NavMesh::nearest(const Vec3& p, float reach, Vec3& onMesh) const {
    if (!valid()) return false;
    // The box reaches twice as far up and down as sideways: a reach of 2 looks 2 metres to each
    // side and 4 in height.
    if (!impl_->nearestPoly(p - origin_, Vec3(reach, 2.0f * reach, reach), onMesh)) return false;
    onMesh += origin_;
    return true;
}

// Finds the polygons from start to end, then pulls a straight line through them to get the
// corners. The start is not among the corners, and true means there is at least one. The last
// corner may lie short of the end asked for.
bool NavMesh::findPath(const Vec3& startWorld, const Vec3& endWorld, std::vector<Vec3>& corners) const {
    corners.clear();
    if (!valid()) return false;
    const Vec3 start = startWorld - origin_, end = endWorld - origin_;
    const Vec3 extents(2.0f, 4.0f, 2.0f);
    Vec3 from, to;
    const dtPolyRef startRef = impl_->nearestPoly(start, extents, from);
    dtPolyRef endRef = impl_->nearestPoly(end, extents, to);
    if (!startRef) return false;
    if (!endRef) {
        // A destination off the mesh (on a roof, in a wall): the mesh's nearest point, farther out.
        endRef = impl_->nearestPoly(end, Vec3(25.0f, 50.0f, 25.0f), to);
        if (!endRef) return false;
    }
    dtPolyRef path[kMaxPolys];
    int pathCount = 0;
    if (dtStatusFailed(impl_->query->findPath(startRef, endRef, &from.x, &to.x, &impl_->filter, path, &pathCount, kMaxPolys)) ||
        pathCount == 0)
        return false;
    // The path may stop short of an end it cannot reach: aim at the nearest point of its last polygon.
    if (path[pathCount - 1] != endRef) {
        float closest[3];
        if (dtStatusSucceed(impl_->query->closestPointOnPoly(path[pathCount - 1], &to.x, closest, nullptr)))
            to = {closest[0], closest[1], closest[2]};
    }
    float straight[kMaxPolys * 3];
    int straightCount = 0;
    if (dtStatusFailed(impl_->query->findStraightPath(&from.x, &to.x, path, pathCount, straight, nullptr, nullptr,
                                                      &straightCount, kMaxPolys)))
        return false;
    // Point 0 is the start itself, so it is left out.
    for (int i = 1; i < straightCount; ++i)
        corners.push_back(Vec3(straight[3 * i], straight[3 * i + 1], straight[3 * i + 2]) + origin_);
    // Start and end fell on the same point; the caller still gets a target.
    if (corners.empty()) corners.push_back(to + origin_);
    return true;
}

// Slides from start towards target over the surface, stopping at the mesh's borders. Without a
// mesh, without a polygon near the start, or if the slide fails, the target comes back unchanged,
// so movement is then not held to the mesh.
Vec3 NavMesh::moveAlong(const Vec3& startWorld, const Vec3& targetWorld) const {
    if (!valid()) return targetWorld;
    const Vec3 start = startWorld - origin_, target = targetWorld - origin_;
    Vec3 from;
    const dtPolyRef startRef = impl_->nearestPoly(start, Vec3(2.0f, 4.0f, 2.0f), from);
    if (!startRef) return targetWorld;
    float result[3];
    dtPolyRef visited[16];
    int visitedCount = 0;
    if (dtStatusFailed(impl_->query->moveAlongSurface(startRef, &from.x, &target.x, &impl_->filter, result, visited,
                                                      &visitedCount, 16)))
        return targetWorld;
    Vec3 out{result[0], result[1], result[2]};
    // moveAlongSurface keeps the height of the start; take the surface's under the new point.
    float h = 0.0f;
    // The last polygon visited is the one under the result. If its height cannot be had, the
    // slide's own height stays.
    if (visitedCount > 0 && dtStatusSucceed(impl_->query->getPolyHeight(visited[visitedCount - 1], result, &h))) out.y = h;
    return out + origin_;
}

}  // namespace av
