#pragma once
// A temporary folder that goes with the test, and the source tree's own files.
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <string>

namespace av::test {

namespace fs = std::filesystem;

class TempFolder {
public:
    explicit TempFolder(const std::string& prefix = "avenida-core") : TempFolder(fs::temp_directory_path(), prefix) {}
    // A folder made under PARENT instead of the system's temporary folder.
    TempFolder(const fs::path& parent, const std::string& prefix) {
        std::string pattern = (parent / (prefix + "-XXXXXX")).string();
        if (!mkdtemp(pattern.data())) throw std::runtime_error("mkdtemp failed");
        path_ = pattern;
    }
    ~TempFolder() {
        std::error_code ec;
        fs::remove_all(path_, ec);
    }
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;
    const fs::path& path() const { return path_; }
    // Writes a file under the folder (sub-folders are made) and returns its path.
    fs::path write(const std::string& relative, const std::string& text) const {
        const fs::path file = path_ / relative;
        fs::create_directories(file.parent_path());
        std::ofstream(file, std::ios::binary) << text;
        return file;
    }
    // A scene file NAME.json.
    fs::path scene(const std::string& name, const std::string& json) const { return write(name + ".json", json); }
    fs::path prefab(const std::string& name, const std::string& json) const {
        return write("prefabs/" + name + ".json", json);
    }

private:
    fs::path path_;
};

inline std::string readFile(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

inline fs::path sourceDir() { return fs::path(AVENIDA_SOURCE_DIR); }
inline fs::path shippedScenes() { return sourceDir() / "scenes"; }
inline fs::path shippedConfig() { return sourceDir() / "config" / "avenida.json"; }

}  // namespace av::test
