#pragma once
// Casts a raycast vehicle's wheel rays. Bullet's default caster takes the closest hit of
// any kind, so a trigger volume under a wheel (a fuel pump's box) would swallow the ray
// and drop the car; this one skips the chassis, objects without contact response and
// anything outside its mask. Private.
#include <BulletDynamics/Vehicle/btVehicleRaycaster.h>

#include <cstdint>
#include <vector>

class btCollisionObject;
class btDynamicsWorld;

namespace av::bullet {

class WheelRaycaster : public btVehicleRaycaster {
public:
    WheelRaycaster(btDynamicsWorld& world, const btCollisionObject& chassis, std::uint32_t mask);

    void* castRay(const btVector3& from, const btVector3& to, btVehicleRaycasterResult& result) override;

    // The vehicle casts one ray per wheel in wheel order each step; hits() lists what
    // each ray landed on (nullptr for none) since the last clear.
    void clearHits() { hits_.clear(); }
    const std::vector<const btCollisionObject*>& hits() const { return hits_; }

private:
    btDynamicsWorld& world_;
    const btCollisionObject& chassis_;
    std::uint32_t mask_;
    std::vector<const btCollisionObject*> hits_;
};

}  // namespace av::bullet
