#pragma once
// Where the game's shipped data (scenes, prefabs, configuration) lives: next to an installed
// executable in ../share/avenida, else the source tree a build folder was made from. So an
// installed copy runs from any working directory, and a build runs without installing.
#include <filesystem>
#include <optional>
#include <vector>

namespace av {

// The folders looked at, in order, for an executable in `executableFolder`.
std::vector<std::filesystem::path> gameDataCandidates(const std::filesystem::path& executableFolder);

// The first candidate that holds scenes/ and config/avenida.json; none when no folder does.
std::optional<std::filesystem::path> findGameData(const std::filesystem::path& executableFolder);

// The folder of the running executable; empty when the system does not say.
std::filesystem::path executableFolder();

}  // namespace av
