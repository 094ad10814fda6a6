#pragma once
// The registry and play-script commands the tests make their engines and scripts with: the
// game's, built as main builds them, once a test program.
#include "game/GameRegistration.hpp"
#include "platform/play/PlayCommands.hpp"
#include "platform/schema/ComponentRegistry.hpp"

namespace av {

struct GameTables {
    ComponentRegistry registry;
    PlayCommands commands;
    GameTables() { registerGame(registry, commands); }
};

inline const GameTables& gameTables() {
    static const GameTables tables;
    return tables;
}
inline const ComponentRegistry& gameRegistry() { return gameTables().registry; }
inline const PlayCommands& gameCommands() { return gameTables().commands; }

// Every shared static of the game back to its process-start value (fixtures call it first).
inline void resetSharedState() { gameRegistry().resetShared(); }

}  // namespace av
