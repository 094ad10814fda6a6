/*
 * Keeps one program-wide table of generators and one of finished meshes, both behind a single
 * mutex. A lookup tries the finished meshes first, then runs a generator whose prefix fits and
 * stores what it makes. Meshes handed over ready-made go into the same table, so they are found
 * the same way.
 */
#include "platform/render/ModelLibrary.hpp"

#include <map>
#include <mutex>
#include <vector>

#include "platform/render/gl/MeshData.hpp"

namespace av {

namespace {

struct Library {
    std::mutex mutex;
    std::vector<std::pair<std::string, ModelLibrary::Generator>> generators;
    std::map<std::string, std::shared_ptr<const MeshData>, std::less<>> meshes;
};

Library& library() {
    static Library l;
    return l;
}

}  // namespace

void ModelLibrary::addGenerator(std::string prefix, Generator generator) {
    Library& l = library();
    std::lock_guard lock(l.mutex);
    for (auto& [p, g] : l.generators)
        if (p == prefix) {
            g = std::move(generator);
            return;
        }
    l.generators.emplace_back(std::move(prefix), std::move(generator));
}

std::shared_ptr<const MeshData> ModelLibrary::find(std::string_view name) {
    Library& l = library();
    // Held while the generator runs, so a generator must not call back into this library: the
    // mutex is not recursive.
    std::lock_guard lock(l.mutex);
    if (auto it = l.meshes.find(name); it != l.meshes.end()) return it->second;
    // Tried in the order added, so where prefixes overlap the earlier one wins.
    for (auto& [prefix, generate] : l.generators)
        if (name.substr(0, prefix.size()) == prefix) {
            MeshData data = generate(name);
            // Nothing is stored for an empty mesh, so the next lookup asks the generator again.
            if (data.empty()) return nullptr;
            auto mesh = std::make_shared<const MeshData>(std::move(data));
            l.meshes.emplace(std::string(name), mesh);
            return mesh;
        }
    return nullptr;
}

std::shared_ptr<const MeshData> ModelLibrary::put(const std::string& name, MeshData data) {
    Library& l = library();
    std::lock_guard lock(l.mutex);
    auto& slot = l.meshes[name];
    // A null slot is one that operator[] has just made.
    if (!slot) slot = std::make_shared<const MeshData>(std::move(data));
    return slot;
}

bool ModelLibrary::has(std::string_view name) {
    Library& l = library();
    std::lock_guard lock(l.mutex);
    return l.meshes.find(name) != l.meshes.end();
}

}  // namespace av
