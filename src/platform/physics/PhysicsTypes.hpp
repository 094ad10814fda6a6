#pragma once
// Plain values shared by the physics layer and whoever wraps it. No Bullet here.
#include "platform/math/Math.hpp"

#include <cstdint>
#include <optional>

namespace av {

// The scene object that owns a physics object, as the owner chose to encode it
// (an id or a pointer). The physics layer never reads it; it only hands it back
// in events, hits and wheel contacts. 0 means "no owner".
using OwnerId = std::uint64_t;

// Typed handles to physics objects. value is the object's creation number in its
// world: bodies and triggers share one counter, so comparing values compares
// creation order. 0 is the empty handle.
template <class Tag>
struct PhysicsHandle {
    std::uint32_t value = 0;
    explicit operator bool() const { return value != 0; }
    friend bool operator==(PhysicsHandle, PhysicsHandle) = default;
};
using BodyId = PhysicsHandle<struct BodyTag>;
using TriggerId = PhysicsHandle<struct TriggerTag>;
using VehicleId = PhysicsHandle<struct VehicleTag>;

// Rotations are normalised when handed in; an all-zero quaternion reads as no rotation.
struct Pose {
    Vec3 position{0.0f};
    Quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
};

// Collision groups are bit sets. A pair of objects is considered only when each one's
// group meets the other's mask. The first bits have fixed meanings; the rest are free.
namespace CollisionGroup {
inline constexpr std::uint32_t Default = 1u << 0;    // dynamic bodies
inline constexpr std::uint32_t Static = 1u << 1;     // static bodies
inline constexpr std::uint32_t Kinematic = 1u << 2;  // bodies moved by the game
inline constexpr std::uint32_t Trigger = 1u << 3;    // trigger volumes
inline constexpr std::uint32_t Vehicle = 1u << 4;    // free for car chassis, not used by default
inline constexpr std::uint32_t FirstFree = 1u << 5;
inline constexpr std::uint32_t All = 0xFFFFFFFFu;
}  // namespace CollisionGroup

enum class BodyType { Static, Dynamic, Kinematic };

// Rotation about each world axis that physics may not change (the angular factor).
struct AxisLock {
    bool x = false;
    bool y = false;
    bool z = false;
    static AxisLock all() { return {true, true, true}; }
};

enum class TriggerEventKind { Enter, Stay, Exit };

// One trigger call. Per (trigger, other) pair and physics step there is at most one:
// Enter on the first step the pair overlaps, Stay on each later step it still does,
// Exit on the first step it no longer does, or when either side leaves the world.
struct TriggerEvent {
    TriggerEventKind kind = TriggerEventKind::Enter;
    OwnerId triggerOwner = 0;
    OwnerId otherOwner = 0;
    std::uint32_t triggerObject = 0;  // TriggerId::value
    std::uint32_t otherObject = 0;    // BodyId::value or TriggerId::value
    int contacts = 0;                 // penetrating contact points this step; 0 on Exit
    friend bool operator==(const TriggerEvent&, const TriggerEvent&) = default;
};

struct RaycastHit {
    OwnerId owner = 0;
    std::uint32_t object = 0;  // BodyId::value, or TriggerId::value when triggers were asked for
    Vec3 point{0.0f};
    Vec3 normal{0.0f};
    float distance = 0.0f;
};

struct OverlapHit {
    OwnerId owner = 0;
    std::uint32_t object = 0;
};

}  // namespace av
