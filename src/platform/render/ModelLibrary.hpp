#pragma once
// Meshes made by the game's own generators (car bodies, rims, tyres, speaker cones, people),
// found by name. A scene names one as {"type": "MeshShape", "shape": "model", "model": "aro07"};
// code that builds a mesh from data (a car's body type) puts it under a name of its own.
// A name is generated once, by the generator whose prefix it starts with, and kept for the
// program's life: the same name always means the same mesh, so every copy shares it.
#include <functional>
#include <memory>
#include <string>
#include <string_view>

namespace av {

struct MeshData;

class ModelLibrary {
public:
    // Makes the mesh a name stands for; an empty mesh when the name means nothing to it.
    using Generator = std::function<MeshData(std::string_view name)>;

    // A second generator for the same prefix replaces the first.
    static void addGenerator(std::string prefix, Generator generator);
    // Null when no generator knows the name.
    static std::shared_ptr<const MeshData> find(std::string_view name);
    // Keeps `data` under `name` unless the name is taken; the name's mesh either way.
    static std::shared_ptr<const MeshData> put(const std::string& name, MeshData data);
    static bool has(std::string_view name);
};

}  // namespace av
