#pragma once
#include "platform/scene/Ref.hpp"
#include "platform/scene/Transform.hpp"

namespace av {

// Puts `what` on `spot`: the position first, then the rotation, so a missing spot or a
// missing object stops before anything half-moves only where the order says it may.
inline void colocarNoLugar(const Ref<Transform>& what, const Ref<Transform>& spot) {
    what->setPosition(spot->position());
    what->setRotation(spot->rotation());
}

}  // namespace av
