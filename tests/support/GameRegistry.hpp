#pragma once
// The registry the tests make their engines with: the game's, built as main builds it, once a
// test program.
#include "game/GameRegistration.hpp"
#include "platform/schema/ComponentRegistry.hpp"

namespace av {

inline const ComponentRegistry& gameRegistry() {
    static const ComponentRegistry registry = [] {
        ComponentRegistry r;
        registerGame(r);
        return r;
    }();
    return registry;
}

// Every shared static of the game back to its process-start value (fixtures call it first).
inline void resetSharedState() { gameRegistry().resetShared(); }

}  // namespace av
