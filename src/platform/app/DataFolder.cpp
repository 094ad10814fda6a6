/*
 * Lists candidate folders from the executable's place, then takes the first whose contents look
 * like game data.
 */
#include "platform/app/DataFolder.hpp"

#include <SDL2/SDL.h>

namespace av {

namespace fs = std::filesystem;

std::vector<fs::path> gameDataCandidates(const fs::path& executableFolder) {
    std::vector<fs::path> folders;
    // From /opt/game/bin this gives /opt/game/share/avenida; ".." is folded as text, without
    // reading the disk.
    if (!executableFolder.empty()) folders.push_back((executableFolder / ".." / "share" / "avenida").lexically_normal());
    folders.push_back(fs::path(AVENIDA_SOURCE_DIR));
    return folders;
}

std::optional<fs::path> findGameData(const fs::path& executableFolder) {
    for (const fs::path& folder : gameDataCandidates(executableFolder)) {
        // With an error code, a folder that cannot be examined is passed over instead of throwing.
        std::error_code ec;
        if (fs::is_directory(folder / "scenes", ec) && fs::is_regular_file(folder / "config" / "avenida.json", ec))
            return folder;
    }
    return std::nullopt;
}

fs::path executableFolder() {
    // SDL reads /proc/self/exe on Linux and the bundle's folder elsewhere; no SDL_Init needed.
    char* base = SDL_GetBasePath();
    if (!base) return {};
    fs::path folder(base);
    // The path holds its own copy, so SDL's buffer can be freed.
    SDL_free(base);
    return folder;
}

}  // namespace av
