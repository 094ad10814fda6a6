#pragma once
// Turns the overlapping (trigger, other) pairs of each physics step into enter / stay /
// exit events. Knows nothing of Bullet: objects are their creation numbers. Private.
#include "platform/physics/PhysicsTypes.hpp"

#include <cstdint>
#include <vector>

namespace av::bullet {

struct TriggerOverlap {
    std::uint32_t trigger = 0;
    std::uint32_t other = 0;
    int contacts = 0;
};

struct TriggerChange {
    TriggerEventKind kind = TriggerEventKind::Enter;
    std::uint32_t trigger = 0;
    std::uint32_t other = 0;
    int contacts = 0;
};

class TriggerTracker {
public:
    // The pairs overlapping after this step, in any order, possibly repeated (one entry
    // per manifold); repeats are merged and their contacts added up. Appends this step's
    // changes sorted by trigger, then other.
    void update(std::vector<TriggerOverlap> overlaps, std::vector<TriggerChange>& out);
    // object left the world: every pair it is in, as trigger or as other, exits now.
    void forget(std::uint32_t object, std::vector<TriggerChange>& out);
    bool inside(std::uint32_t trigger, std::uint32_t other) const;

private:
    std::vector<TriggerOverlap> inside_;  // sorted by (trigger, other), no repeats
};

}  // namespace av::bullet
