#pragma once
// A town for measuring the renderer: a grid of blocks with buildings, trees, lane markings
// and parked cars, a driving camera down the main avenue and a map camera in the corner.
#include <filesystem>

namespace av::bench {

// Writes the scene "Cidade" into folder and returns how many objects it has.
int writeTownScene(const std::filesystem::path& folder);

}  // namespace av::bench
