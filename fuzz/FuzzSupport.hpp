#pragma once
// What the fuzz targets share: a scratch folder of the process's own, where each input is
// written as a scene (beside a link to the shipped prefabs) or as a settings file.
#include <stdlib.h>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "platform/app/Engine.hpp"
#include "platform/schema/ComponentRegistry.hpp"
#include "support/GameRegistry.hpp"

namespace fs = std::filesystem;

namespace av::fuzz {

inline const fs::path& scratch() {
    static const fs::path folder = [] {
        std::string pattern = (fs::temp_directory_path() / "avenida-fuzz-XXXXXX").string();
        if (!mkdtemp(pattern.data())) std::abort();
        fs::create_directory_symlink(fs::path(AVENIDA_SOURCE_DIR) / "scenes" / "prefabs", fs::path(pattern) / "prefabs");
        return fs::path(pattern);
    }();
    return folder;
}

inline void writeFile(const fs::path& file, const std::uint8_t* data, std::size_t size) {
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
}

inline std::string text(const std::uint8_t* data, std::size_t size) {
    return std::string(reinterpret_cast<const char*>(data), size);
}

// A headless engine on the scratch folder's scenes, settings in memory, the log kept quiet.
inline std::unique_ptr<Engine> quietEngine(const fs::path& sceneFolder = scratch()) {
    EngineOptions options;
    options.echoLog = false;
    options.headless = true;
    options.sceneFolder = sceneFolder;
    options.locale = "pt_BR";
    return std::make_unique<Engine>(gameRegistry(), options);
}

// The shared fields (the game-state record) back to their process-start values.
inline void resetSharedFields(Engine& engine) {
    for (const auto& field : engine.registry().sharedFields()) field.reset();
}

}  // namespace av::fuzz
