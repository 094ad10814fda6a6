#pragma once
#include <filesystem>
#include <string>
#include <vector>

namespace av {

class ComponentRegistry;

// Loads every scene of a folder, without running it, and lists what its components would
// trip over: load errors, empty references and arrays shorter than the components index.
// Each problem is one line naming scene, object, component and field.
std::vector<std::string> checkScenes(const ComponentRegistry& registry, const std::filesystem::path& sceneFolder,
                                     const std::filesystem::path& configFile);

}  // namespace av
