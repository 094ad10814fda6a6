/*
 * Finds scenes as JSON files in one folder and swaps the world from one to another. loadScene()
 * just notes a name, applyPending() picks it up later, and loadNow() does the work. The new scene
 * is loaded beside the old one, whose objects go only once that has succeeded.
 */
#include "platform/app/SceneManager.hpp"

#include <algorithm>

#include "platform/app/Engine.hpp"
#include "platform/io/SceneLoader.hpp"

namespace av {

SceneManager::SceneManager(Engine& engine, std::filesystem::path folder) : engine_(engine), folder_(std::move(folder)) {}

// Separators and ".." are refused so that a name cannot lead out of the scene folder.
bool SceneManager::exists(const std::string& name) const {
    if (name.empty() || name.find('/') != std::string::npos || name.find('\\') != std::string::npos ||
        name.find("..") != std::string::npos)
        return false;
    return std::filesystem::is_regular_file(pathOf(name));
}

std::filesystem::path SceneManager::pathOf(const std::string& name) const { return folder_ / (name + ".json"); }

std::vector<std::string> SceneManager::sceneNames() const {
    std::vector<std::string> names;
    // With the error code, a folder that cannot be opened gives an empty list instead of an
    // exception.
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator(folder_, ec))
        if (entry.is_regular_file() && entry.path().extension() == ".json") names.push_back(entry.path().stem().string());
    std::sort(names.begin(), names.end());
    return names;
}

// A second request before the next applyPending() replaces the first.
void SceneManager::loadScene(const std::string& name) { pending_ = name; }

void SceneManager::applyPending() {
    if (!pending_) return;
    const std::string name = *pending_;
    // Cleared before loading, so a scene requested during the load is kept for the next call.
    pending_.reset();
    loadNow(name);
}

bool SceneManager::loadNow(const std::string& name) {
    lastError_.clear();
    if (!exists(name)) {
        lastError_ = "'" + name + "' is not in the game";
        engine_.log().write("Scene '" + name + "' is not in the game; staying in '" + active_ + "'");
        return false;
    }
    World& world = engine_.world();
    // Collected before the loader runs; afterwards the list would take in the new scene's objects
    // too.
    std::vector<GameObject*> old;
    for (const auto& o : world.objects())
        if (!o->keptAcrossLoads()) old.push_back(o.get());

    // A scene change is one of the store's moments.
    engine_.store().commitNow();
    SceneLoader loader(world, folder_ / "prefabs");
    std::string error;
    if (!loader.loadFile(pathOf(name), error)) {
        lastError_ = error;
        engine_.log().write("Scene '" + name + "' not loaded: " + error);
        return false;
    }
    // Systems hear this while the old objects still exist, and sceneLoaded() once they are gone
    // and active_ has the new name.
    for (auto& s : engine_.systems()) s->sceneWillChange();
    world.destroyImmediately(old);
    active_ = name;
    for (auto& s : engine_.systems()) s->sceneLoaded();
    return true;
}

}  // namespace av
