#pragma once
// Casts a raycast vehicle's wheel rays. Bullet's default caster takes the closest hit of
// any kind, so a trigger volume under a wheel (a fuel pump's box) would swallow the ray
// and drop the car; this one skips the chassis, objects without contact response and
// anything outside its mask. Private.
//
// A step's rays all lie under the chassis, close together, and Bullet has placed every
// wheel before it casts the first: so the broadphase's trees are searched once a step for
// the leaves near all of them, and each ray then tries the leaves whose bounds it crosses,
// in the order the world's own ray test would come to them: the same objects, the same
// hits, without a search of the trees per ray. Likewise a triangle mesh among those leaves
// (the ground, a road) has its tree searched once a step for the triangles that may lie
// under the wheels; each ray tries those with the mesh's own tests, in the tree's order.
#include <BulletCollision/CollisionDispatch/btCollisionWorld.h>
#include <BulletDynamics/Vehicle/btVehicleRaycaster.h>
#include <LinearMath/btTransform.h>
#include <LinearMath/btVector3.h>

#include <cstdint>
#include <vector>

class btBvhTriangleMeshShape;
class btCollisionObject;
class btDbvtBroadphase;
class btDynamicsWorld;
class btRaycastVehicle;
struct btDbvtNode;
struct btQuantizedBvhNode;

namespace av::bullet {

class WheelRaycaster : public btVehicleRaycaster {
public:
    WheelRaycaster(btDynamicsWorld& world, const btCollisionObject& chassis, std::uint32_t mask);

    // The vehicle whose wheels cast (without it every ray searches the whole world).
    void setVehicle(const btRaycastVehicle* vehicle) { vehicle_ = vehicle; }

    void* castRay(const btVector3& from, const btVector3& to, btVehicleRaycasterResult& result) override;

    // The vehicle casts one ray per wheel in wheel order each step; hits() lists what
    // each ray landed on (nullptr for none) since the last clear, which starts a step.
    void clearHits() {
        hits_.clear();
        nearbyKnown_ = false;
    }
    const std::vector<const btCollisionObject*>& hits() const { return hits_; }
    // After the step: what was near its rays says nothing about the next one.
    void stepDone() { nearbyKnown_ = false; }

private:
    // A triangle mesh near the wheels, and its triangles the rays' box may reach.
    struct NearMesh {
        const btCollisionObject* object;
        const btBvhTriangleMeshShape* shape;
        btTransform toLocal;
        unsigned short boxMin[3], boxMax[3];  // the rays' box in the mesh's space, as its tree quantizes
        std::size_t first, count;             // in triangles_
    };
    struct NearTriangle {
        const btQuantizedBvhNode* node;
        btVector3 bounds[2];  // the node's box, as the mesh's ray walk unpacks it
        btVector3 corners[3];
        int part, index;
    };

    // The box around the wheels' rays as placed now, and what the broadphase has in it.
    void findNearby();
    bool nearby(const btVector3& point) const;
    // The mesh's leaves in the rays' box, or false when the mesh is not one this knows.
    bool findTriangles(const btCollisionObject& object, NearMesh& mesh);
    void castAtMesh(const NearMesh& mesh, const btVector3& from, const btVector3& to,
                    btCollisionWorld::RayResultCallback& callback) const;

    btDynamicsWorld& world_;
    btDbvtBroadphase* trees_;  // the world's broadphase, if it is the trees this knows
    const btCollisionObject& chassis_;
    std::uint32_t mask_;
    const btRaycastVehicle* vehicle_ = nullptr;
    std::vector<const btCollisionObject*> hits_;
    bool nearbyKnown_ = false;
    btVector3 nearMin_, nearMax_;
    std::vector<const btDbvtNode*> nearby_;  // leaves, in the trees' order
    std::vector<int> nearbyMesh_;             // for each, its place in meshes_, or -1
    std::vector<NearMesh> meshes_;
    std::vector<NearTriangle> triangles_;
};

}  // namespace av::bullet
