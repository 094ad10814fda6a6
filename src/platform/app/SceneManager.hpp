#pragma once
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace av {

class Engine;

// Scenes by name: the JSON files of the scene folder ("Menu" is scenes/Menu.json).
class SceneManager {
public:
    SceneManager(Engine& engine, std::filesystem::path folder);

    // Requested during a frame, carried out at the start of the next.
    void loadScene(const std::string& name);
    // Loads at once (start-up, tests): false with the reason logged; the current scene stays.
    bool loadNow(const std::string& name);
    void applyPending();

    bool exists(const std::string& name) const;
    std::vector<std::string> sceneNames() const;
    std::filesystem::path pathOf(const std::string& name) const;
    const std::filesystem::path& folder() const { return folder_; }
    const std::string& activeScene() const { return active_; }
    bool hasPending() const { return pending_.has_value(); }
    // Why the last load did not happen ("" after one that did): the unknown name or the loader's error.
    const std::string& lastError() const { return lastError_; }

private:
    Engine& engine_;
    std::filesystem::path folder_;
    std::string active_;
    std::optional<std::string> pending_;
    std::string lastError_;
};

}  // namespace av
