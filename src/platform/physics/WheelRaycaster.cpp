#include "platform/physics/WheelRaycaster.hpp"

#include "platform/physics/PhysicsTypes.hpp"

#include <BulletCollision/BroadphaseCollision/btDbvtBroadphase.h>
#include <BulletCollision/CollisionShapes/btBvhTriangleMeshShape.h>
#include <BulletCollision/CollisionShapes/btOptimizedBvh.h>
#include <BulletCollision/NarrowPhaseCollision/btRaycastCallback.h>
#include <LinearMath/btAabbUtil2.h>
#include <btBulletDynamicsCommon.h>

namespace av::bullet {

namespace {

struct WheelRayCallback : btCollisionWorld::ClosestRayResultCallback {
    WheelRayCallback(const btVector3& from, const btVector3& to, const btCollisionObject& skip, std::uint32_t mask)
        : ClosestRayResultCallback(from, to), skip_(skip) {
        m_collisionFilterGroup = int(CollisionGroup::All);
        m_collisionFilterMask = int(mask);
    }

    bool needsCollision(btBroadphaseProxy* proxy) const override {
        const auto* object = static_cast<const btCollisionObject*>(proxy->m_clientObject);
        if (object == &skip_ || !object->hasContactResponse()) return false;
        return ClosestRayResultCallback::needsCollision(proxy);
    }

    const btCollisionObject& skip_;
};

// A ray's end as the world's ray test places it.
btTransform placeAt(const btVector3& point) {
    btTransform place;
    place.setIdentity();
    place.setOrigin(point);
    return place;
}

// The leaves of a tree that overlap a box, as btDbvt's own searches come to them.
struct CollectLeaves : btDbvt::ICollide {
    explicit CollectLeaves(std::vector<const btDbvtNode*>& found) : found_(found) {}
    void Process(const btDbvtNode* leaf) override { found_.push_back(leaf); }
    std::vector<const btDbvtNode*>& found_;
};

// The ray as the world's ray test hands it to the trees (btSingleRayCallback).
struct TreeRay {
    TreeRay(const btVector3& from, const btVector3& to) {
        btVector3 direction = to - from;
        direction.normalize();
        for (int a = 0; a < 3; ++a) {
            inverse[a] = direction[a] == btScalar(0.0) ? btScalar(BT_LARGE_FLOAT) : btScalar(1.0) / direction[a];
            signs[a] = inverse[a] < 0.0;
        }
        lambdaMax = direction.dot(to - from);
    }
    // The test the trees' ray walk (btDbvt::rayTestInternal) makes of each node.
    bool crosses(const btVector3& from, const btDbvtNode& leaf) const {
        const btVector3 bounds[2] = {leaf.volume.Mins(), leaf.volume.Maxs()};
        btScalar tmin = 1.0f;
        return btRayAabb2(from, inverse, signs, bounds, tmin, 0.0f, lambdaMax);
    }
    btVector3 inverse;
    unsigned int signs[3];
    btScalar lambdaMax;
};

}  // namespace

WheelRaycaster::WheelRaycaster(btDynamicsWorld& world, const btCollisionObject& chassis, std::uint32_t mask)
    : world_(world),
      trees_(dynamic_cast<btDbvtBroadphase*>(world.getBroadphase())),
      chassis_(chassis),
      mask_(mask & ~CollisionGroup::Trigger) {}

void WheelRaycaster::findNearby() {
    nearby_.clear();
    nearbyKnown_ = trees_ && vehicle_ && vehicle_->getNumWheels() > 0;
    if (!nearbyKnown_) return;
    // Each wheel's ray as btRaycastVehicle::rayCast makes it from the wheel's placing.
    nearMin_ = btVector3(BT_LARGE_FLOAT, BT_LARGE_FLOAT, BT_LARGE_FLOAT);
    nearMax_ = -nearMin_;
    for (int i = 0; i < vehicle_->getNumWheels(); ++i) {
        const btWheelInfo& wheel = vehicle_->getWheelInfo(i);
        const btVector3& from = wheel.m_raycastInfo.m_hardPointWS;
        const btVector3 to = from + wheel.m_raycastInfo.m_wheelDirectionWS * (wheel.getSuspensionRestLength() + wheel.m_wheelsRadius);
        nearMin_.setMin(from);
        nearMin_.setMin(to);
        nearMax_.setMax(from);
        nearMax_.setMax(to);
    }
    // A leaf a ray crosses by a rounding error still overlaps the box with room to spare.
    const btVector3 slack(0.1f, 0.1f, 0.1f);
    const btDbvtVolume box = btDbvtVolume::FromMM(nearMin_ - slack, nearMax_ + slack);
    // The moving objects' tree first, then the still ones', as btDbvtBroadphase::rayTest.
    CollectLeaves collect(nearby_);
    for (const btDbvt& tree : trees_->m_sets) tree.collideTV(tree.m_root, box, collect);
    // What no ray of the step may land on (the chassis, triggers, what the mask leaves out)
    // goes now: the rays' filter asks nothing that changes during a step.
    const WheelRayCallback filter(nearMin_, nearMax_, chassis_, mask_);
    size_t kept = 0;
    for (const btDbvtNode* leaf : nearby_)
        if (filter.needsCollision(static_cast<btBroadphaseProxy*>(leaf->data))) nearby_[kept++] = leaf;
    nearby_.resize(kept);
    meshes_.clear();
    triangles_.clear();
    nearbyMesh_.assign(nearby_.size(), -1);
    for (size_t i = 0; i < nearby_.size(); ++i) {
        const auto* object = static_cast<const btCollisionObject*>(static_cast<btBroadphaseProxy*>(nearby_[i]->data)->m_clientObject);
        NearMesh mesh;
        if (findTriangles(*object, mesh)) {
            nearbyMesh_[i] = int(meshes_.size());
            meshes_.push_back(mesh);
        }
    }
}

// What btBvhTriangleMeshShape::performRaycast would meet of the mesh for any of this step's
// rays: the leaves of its tree whose quantized boxes overlap the rays' box (a ray's own box
// lies inside it, so every leaf its walk comes to is among them), in the tree's order, with
// their triangles read as the mesh's node callback reads them.
bool WheelRaycaster::findTriangles(const btCollisionObject& object, NearMesh& mesh) {
    const btCollisionShape* shape = object.getCollisionShape();
    if (!shape || shape->getShapeType() != TRIANGLE_MESH_SHAPE_PROXYTYPE) return false;
    auto* meshShape = const_cast<btBvhTriangleMeshShape*>(static_cast<const btBvhTriangleMeshShape*>(shape));
    btOptimizedBvh* bvh = meshShape->getOptimizedBvh();
    if (!bvh || !bvh->isQuantized()) return false;
    const QuantizedNodeArray& nodes = bvh->getQuantizedNodeArray();
    if (nodes.size() == 0) return false;
    mesh.object = &object;
    mesh.shape = meshShape;
    mesh.toLocal = object.getWorldTransform().inverse();
    // The rays' box turned into the mesh's space, with room for rounding (a ray whose own
    // box still falls outside it is cast the world's way).
    const btVector3 centre = mesh.toLocal * ((nearMin_ + nearMax_) * 0.5f);
    const btVector3 half = mesh.toLocal.getBasis().absolute() * ((nearMax_ - nearMin_) * 0.5f) + btVector3(0.1f, 0.1f, 0.1f);
    bvh->quantizeWithClamp(mesh.boxMin, centre - half, 0);
    bvh->quantizeWithClamp(mesh.boxMax, centre + half, 1);
    mesh.first = triangles_.size();

    // The tree is laid out depth first: a node's escape index skips its subtree, and the
    // root's is the size of the whole tree.
    const btQuantizedBvhNode* node = &nodes[0];
    const int end = node->isLeafNode() ? 1 : node->getEscapeIndex();
    const btStridingMeshInterface* triangles = meshShape->getMeshInterface();
    const btVector3& scaling = triangles->getScaling();
    for (int at = 0; at < end;) {
        const bool overlap =
            testQuantizedAabbAgainstQuantizedAabb(mesh.boxMin, mesh.boxMax, node->m_quantizedAabbMin, node->m_quantizedAabbMax);
        const bool leaf = node->isLeafNode();
        if (leaf && overlap) {
            NearTriangle t;
            t.node = node;
            // The ray walk also takes a box cast's extents off these; a ray's are zero.
            t.bounds[0] = bvh->unQuantize(node->m_quantizedAabbMin);
            t.bounds[1] = bvh->unQuantize(node->m_quantizedAabbMax);
            t.part = node->getPartId();
            t.index = node->getTriangleIndex();
            const unsigned char* vertices;
            int vertexCount, stride, indexStride, faceCount;
            PHY_ScalarType vertexType, indexType;
            const unsigned char* indices;
            triangles->getLockedReadOnlyVertexIndexBase(&vertices, vertexCount, vertexType, stride, &indices, indexStride,
                                                        faceCount, indexType, t.part);
            const unsigned char* face = indices + t.index * indexStride;
            for (int j = 2; j >= 0; --j) {
                const int v = indexType == PHY_SHORT     ? reinterpret_cast<const unsigned short*>(face)[j]
                              : indexType == PHY_INTEGER ? int(reinterpret_cast<const unsigned int*>(face)[j])
                                                         : face[j];
                if (vertexType == PHY_FLOAT) {
                    const float* p = reinterpret_cast<const float*>(vertices + v * stride);
                    t.corners[j] = btVector3(p[0] * scaling.getX(), p[1] * scaling.getY(), p[2] * scaling.getZ());
                } else {
                    const double* p = reinterpret_cast<const double*>(vertices + v * stride);
                    t.corners[j] = btVector3(btScalar(p[0]) * scaling.getX(), btScalar(p[1]) * scaling.getY(),
                                             btScalar(p[2]) * scaling.getZ());
                }
            }
            triangles->unLockReadOnlyVertexBase(t.part);
            triangles_.push_back(t);
        }
        if (overlap || leaf) {
            ++node;
            ++at;
        } else {
            at += node->getEscapeIndex();
            node += node->getEscapeIndex();
        }
    }
    mesh.count = triangles_.size() - mesh.first;
    return true;
}

namespace {

// What the world's ray test hands a mesh's triangles (its BridgeTriangleRaycastCallback): a
// hit goes to the result with the normal turned into the world.
struct MeshRayHits : btTriangleRaycastCallback {
    MeshRayHits(const btVector3& from, const btVector3& to, btCollisionWorld::RayResultCallback& result,
                const btCollisionObject& object)
        : btTriangleRaycastCallback(from, to, result.m_flags), result_(result), object_(object) {}
    btScalar reportHit(const btVector3& normal, btScalar fraction, int part, int triangle) override {
        btCollisionWorld::LocalShapeInfo info;
        info.m_shapePart = part;
        info.m_triangleIndex = triangle;
        const btVector3 inWorld = object_.getWorldTransform().getBasis() * normal;
        btCollisionWorld::LocalRayResult hit(&object_, &info, inWorld, fraction);
        return result_.addSingleResult(hit, true);
    }
    btCollisionWorld::RayResultCallback& result_;
    const btCollisionObject& object_;
};

}  // namespace

// btCollisionWorld::rayTestSingle on a triangle mesh, over the triangles found for the step:
// each is tried when the mesh's ray walk would come to it (its node's quantized box meets
// the ray's, and the ray crosses the node's box), in the tree's order.
void WheelRaycaster::castAtMesh(const NearMesh& mesh, const btVector3& from, const btVector3& to,
                                btCollisionWorld::RayResultCallback& callback) const {
    const btVector3 fromLocal = mesh.toLocal * from;
    const btVector3 toLocal = mesh.toLocal * to;
    btVector3 lo = fromLocal, hi = fromLocal;
    lo.setMin(toLocal);
    hi.setMax(toLocal);
    const btOptimizedBvh& bvh = *const_cast<btBvhTriangleMeshShape*>(mesh.shape)->getOptimizedBvh();
    unsigned short boxMin[3], boxMax[3];
    bvh.quantizeWithClamp(boxMin, lo, 0);
    bvh.quantizeWithClamp(boxMax, hi, 1);
    bool inside = true;
    for (int a = 0; a < 3; ++a) inside = inside && boxMin[a] >= mesh.boxMin[a] && boxMax[a] <= mesh.boxMax[a];
    if (!inside) {
        btCollisionWorld::rayTestSingle(placeAt(from), placeAt(to), const_cast<btCollisionObject*>(mesh.object),
                                        mesh.object->getCollisionShape(), mesh.object->getWorldTransform(), callback);
        return;
    }
    const TreeRay ray(fromLocal, toLocal);
    MeshRayHits hits(fromLocal, toLocal, callback, *mesh.object);
    hits.m_hitFraction = callback.m_closestHitFraction;
    for (size_t i = mesh.first; i < mesh.first + mesh.count; ++i) {
        const NearTriangle& t = triangles_[i];
        if (!testQuantizedAabbAgainstQuantizedAabb(boxMin, boxMax, t.node->m_quantizedAabbMin, t.node->m_quantizedAabbMax))
            continue;
        btScalar param = 1.0f;
        if (!btRayAabb2(fromLocal, ray.inverse, ray.signs, t.bounds, param, 0.0f, ray.lambdaMax)) continue;
        btVector3 corners[3] = {t.corners[0], t.corners[1], t.corners[2]};
        hits.processTriangle(corners, t.part, t.index);
    }
}

bool WheelRaycaster::nearby(const btVector3& p) const {
    return p.x() >= nearMin_.x() && p.y() >= nearMin_.y() && p.z() >= nearMin_.z() && p.x() <= nearMax_.x() &&
           p.y() <= nearMax_.y() && p.z() <= nearMax_.z();
}

void* WheelRaycaster::castRay(const btVector3& from, const btVector3& to, btVehicleRaycasterResult& result) {
    WheelRayCallback callback(from, to, chassis_, mask_);
    if (!nearbyKnown_) findNearby();
    if (nearbyKnown_ && nearby(from) && nearby(to)) {
        // What the world's ray test does, on the leaves near the wheels alone: each leaf the
        // ray crosses, in the trees' order, is tried, until a hit at the ray's very start.
        const TreeRay ray(from, to);
        for (size_t i = 0; i < nearby_.size(); ++i) {
            const btDbvtNode* leaf = nearby_[i];
            if (callback.m_closestHitFraction == btScalar(0)) break;
            if (!ray.crosses(from, *leaf)) continue;
            auto* object = static_cast<btCollisionObject*>(static_cast<btBroadphaseProxy*>(leaf->data)->m_clientObject);
            if (nearbyMesh_[i] >= 0) {
                castAtMesh(meshes_[size_t(nearbyMesh_[i])], from, to, callback);
            } else {
                btCollisionWorld::rayTestSingle(placeAt(from), placeAt(to), object, object->getCollisionShape(),
                                                object->getWorldTransform(), callback);
            }
        }
    } else {
        world_.rayTest(from, to, callback);
    }
    const btCollisionObject* hit = callback.hasHit() ? callback.m_collisionObject : nullptr;
    hits_.push_back(hit);
    if (!hit) return nullptr;
    result.m_hitPointInWorld = callback.m_hitPointWorld;
    result.m_hitNormalInWorld = callback.m_hitNormalWorld.normalized();
    result.m_distFraction = callback.m_closestHitFraction;
    return const_cast<btCollisionObject*>(hit);
}

}  // namespace av::bullet
