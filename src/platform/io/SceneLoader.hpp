#pragma once
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace av {

class GameObject;
class World;

// Loads a scene file (JSON) into the world:
//
//   {"objects": [
//     {"id": "data", "name": "DATA", "tag": "DATA", "layer": 0, "active": true,
//      "transform": {"position": [0, 0, 0], "rotation": [0, 0, 0], "scale": [1, 1, 1]},
//      "components": [{"type": "DataGame"}],
//      "children": [ ...objects... ]},
//     {"id": "car1", "prefab": "Carro", "name": "Carro1", "parent": "@garage",
//      "overrides": {"body#Renderer": {"color": "#ff0000"}, "door": {"active": false}}}
//   ]}
//
// A reference is "@id" (object) or "@id#Type" (component). Inside a prefab, ids are the
// prefab's own; from outside, "car1/door" reaches the object "door" of instance "car1".
// Either everything loads, or nothing does and the error names file, line and cause.
class SceneLoader {
public:
    SceneLoader(World& world, std::filesystem::path prefabFolder);
    ~SceneLoader();

    bool loadFile(const std::filesystem::path& file, std::string& error, std::vector<GameObject*>* created = nullptr);
    bool loadText(const std::string& text, const std::string& fileLabel, std::string& error,
                  std::vector<GameObject*>* created = nullptr);

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace av
