/*
 * Keeps one navigation mesh in step with the scene's surfaces. Changes only set dirty_; the next
 * call of mesh() does the work, with gather() collecting ground triangles first and then the
 * obstacles near them. A shift that moved the surfaces equally is passed on to the built mesh
 * instead. Agents should ask mesh() again each time they need it, since that call is what brings
 * the mesh up to date.
 */
#include "platform/navmesh/NavMeshSystem.hpp"

#include <algorithm>
#include <set>

#include <glm/gtc/matrix_transform.hpp>

#include "platform/app/WorldShift.hpp"
#include "platform/navmesh/NavMeshAgent.hpp"
#include "platform/navmesh/NavMeshSurface.hpp"
#include "platform/physics/Collider.hpp"
#include "platform/geometry/MeshShape.hpp"
#include "platform/scene/GameObject.hpp"

namespace av {

namespace {

Mat4 worldMatrix(const Transform& t) {
    Mat4 m = glm::mat4_cast(t.rotation());
    // A mirrored axis would reverse the triangles' winding and turn the ground's normals down. The
    // plane and box are centred on the origin, so the absolute scale covers the same space.
    const Vec3 s = glm::abs(t.lossyScale());
    m[0] *= s.x;
    m[1] *= s.y;
    m[2] *= s.z;
    m[3] = Vec4(t.position(), 1.0f);
    return m;
}

// The ground an object offers: its colliders, or else the plane or box it draws.
bool walkableTriangles(const GameObject& o, NavGeometry& g) {
    bool any = false;
    // One enabled, solid collider is enough to make the drawn shape be ignored. An object with
    // nothing but triggers still falls through to its MeshShape.
    for (const Collider* c : o.getComponents<Collider>()) {
        if (c->isTrigger || !c->enabled()) continue;
        c->worldTriangles(g.vertices, g.walkable);
        any = true;
    }
    if (any) return true;
    const MeshShape* mesh = o.getComponent<MeshShape>();
    if (!mesh) return false;
    const Mat4 toWorld = worldMatrix(o.transform());
    if (mesh->shape == MeshKind::Plane) {
        // Indices count from the start of the shared vertex list, so they are offset by what
        // earlier objects put there.
        const auto base = static_cast<std::uint32_t>(g.vertices.size());
        const float hx = mesh->size.x * 0.5f, hz = mesh->size.z * 0.5f;
        for (Vec3 p : {Vec3(-hx, 0, -hz), Vec3(hx, 0, -hz), Vec3(hx, 0, hz), Vec3(-hx, 0, hz)})
            g.vertices.push_back(Vec3(toWorld * Vec4(p, 1.0f)));
        // This order makes the normals point up, as the build expects: for a 2 by 2 plane,
        // cross(v2 - v0, v1 - v0) has y = 2 * 2 = 4.
        for (std::uint32_t i : {0u, 2u, 1u, 0u, 3u, 2u}) g.walkable.push_back(base + i);
        return true;
    }
    if (mesh->shape == MeshKind::Box) {
        appendBoxTriangles(toWorld, Vec3(0.0f), mesh->size * 0.5f, g.vertices, g.walkable);
        return true;
    }
    return false;
}

void gatherSurface(const GameObject& o, bool children, NavGeometry& g, std::set<const GameObject*>& ground) {
    // An inactive or dying object ends the walk here, so its children are left out too.
    if (!o.activeInHierarchy() || o.beingDestroyed()) return;
    // Remembered so that gather() does not take the same object's colliders as obstacles as well.
    if (walkableTriangles(o, g)) ground.insert(&o);
    if (children)
        for (const GameObject* c : o.children()) gatherSurface(*c, true, g, ground);
}

}  // namespace

NavMeshSystem& NavMeshSystem::of(Engine& engine) {
    if (auto* s = engine.system<NavMeshSystem>()) return *s;
    auto made = std::make_unique<NavMeshSystem>(engine);
    // The reference is taken before the move; the object itself stays where it is on the heap.
    NavMeshSystem& s = *made;
    engine.addSystem(std::move(made));
    return s;
}

void NavMeshSystem::add(NavMeshSurface& surface) {
    surfaces_.push_back(Ref<NavMeshSurface>(&surface));
    dirty_ = true;
}

void NavMeshSystem::remove(NavMeshSurface& surface) {
    // References whose surface is already gone are dropped in the same pass.
    surfaces_.erase(std::remove_if(surfaces_.begin(), surfaces_.end(),
                                   [&](const Ref<NavMeshSurface>& s) { return s.tryGet() == &surface || !s.valid(); }),
                    surfaces_.end());
    dirty_ = true;
}

void NavMeshSystem::sceneWillChange() { dirty_ = true; }

void NavMeshSystem::objectsShifted(const std::vector<GameObject*>& roots, const Vec3& delta) {
    int times = -1;
    bool same = true;
    for (const auto& ref : surfaces_)
        if (const NavMeshSurface* s = ref.tryGet()) {
            // Compares each live surface's count with the one before: 1 and 1 shift the mesh by
            // delta, 2 and 2 by twice delta, 0 and 1 force a rebuild.
            const int t = timesShifted(s->gameObject(), roots);
            same = same && (times < 0 || t == times);
            times = t;
        }
    // Checking same matters here: counts of 1 then 0 leave times at 0 although one surface moved.
    if (times <= 0 && same) return;  // no surface, or none of them moved
    if (same) mesh_.shift(delta * static_cast<float>(times));
    else dirty_ = true;
}

NavGeometry NavMeshSystem::gather() const {
    NavGeometry g;
    std::set<const GameObject*> ground;
    for (const auto& ref : surfaces_)
        if (const NavMeshSurface* s = ref.tryGet()) gatherSurface(s->gameObject(), s->includeChildren, g, ground);
    if (g.walkable.empty()) return g;

    // Obstacles: static colliders near the ground. Moving bodies and the agents themselves
    // are not carved into the mesh.
    Vec3 lo = g.vertices[g.walkable[0]], hi = lo;
    for (std::uint32_t i : g.walkable) {
        lo = glm::min(lo, g.vertices[i]);
        hi = glm::max(hi, g.vertices[i]);
    }
    // The box around the ground grows by 1 m, and by 4 m upward. Over flat ground at height 0, a
    // collider spanning 5 to 6 m is skipped, while one that starts at 3 m is kept.
    lo -= Vec3(1.0f, 1.0f, 1.0f);
    hi += Vec3(1.0f, 4.0f, 1.0f);
    std::vector<Vec3> vertices;
    std::vector<std::uint32_t> indices;
    for (const Collider* c : engine_.world().findAllComponents<Collider>()) {
        if (c->isTrigger || !c->enabled() || ground.count(&c->gameObject()) || c->attachedRigidbody() ||
            c->gameObject().getComponentInParent<NavMeshAgent>())
            continue;
        vertices.clear();
        indices.clear();
        c->worldTriangles(vertices, indices);
        Vec3 a = vertices.empty() ? Vec3(0.0f) : vertices[0], b = a;
        for (const Vec3& v : vertices) {
            a = glm::min(a, v);
            b = glm::max(b, v);
        }
        if (b.x < lo.x || a.x > hi.x || b.y < lo.y || a.y > hi.y || b.z < lo.z || a.z > hi.z) continue;
        const auto base = static_cast<std::uint32_t>(g.vertices.size());
        g.vertices.insert(g.vertices.end(), vertices.begin(), vertices.end());
        // The scratch indices start at zero for each collider, so they are moved to where its
        // vertices were appended.
        for (std::uint32_t i : indices) g.obstacles.push_back(base + i);
    }
    return g;
}

const NavMesh* NavMeshSystem::mesh() {
    if (dirty_) {
        // Cleared before building, so a failed build is not repeated on every call but waits for
        // the next change.
        dirty_ = false;
        const NavMeshSurface* first = nullptr;
        for (const auto& ref : surfaces_)
            if (const NavMeshSurface* s = ref.tryGet(); s && s->gameObject().activeInHierarchy()) {
                // The first active surface supplies the settings, while gather() takes ground from
                // all the active ones.
                first = s;
                break;
            }
        if (!first) {
            mesh_.clear();
        } else {
            std::string error;
            // Counts attempts, including those that fail.
            ++builds_;
            if (!mesh_.build(gather(), first->settings(), error)) engine_.log().write("Navigation mesh not built: " + error);
        }
    }
    return mesh_.valid() ? &mesh_ : nullptr;
}

}  // namespace av
