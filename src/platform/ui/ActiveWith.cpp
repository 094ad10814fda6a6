/*
 * Copies one object's visibility in the hierarchy onto another's own active flag at each late
 * update.
 */
#include "platform/ui/ActiveWith.hpp"

#include "platform/schema/Schema.hpp"
#include "platform/scene/GameObject.hpp"

namespace av {

void ActiveWith::describe(Schema<ActiveWith>& s) {
    s.field("source", &ActiveWith::source);
    s.field("target", &ActiveWith::target);
}

void ActiveWith::lateUpdate() {
    const bool shown = source->activeInHierarchy();
    // Compares the target's own flag: under a hidden parent its hierarchy state stays false, which
    // would repeat the call every frame.
    if (target->activeSelf() != shown) target->setActive(shown);
}

}  // namespace av
