#pragma once
#include "platform/scene/Ref.hpp"
#include "platform/scene/Transform.hpp"

namespace av {

// Puts `what` on `spot`: its position, then its rotation, as every job and tow move does.
inline void colocarNoLugar(const Ref<Transform>& what, const Ref<Transform>& spot) {
    what->setPosition(spot->position());
    what->setRotation(spot->rotation());
}

}  // namespace av
