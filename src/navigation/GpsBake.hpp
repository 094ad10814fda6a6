#pragma once
// The authoring step that stores a scene's GPS graph: the `points` of the scene's GPS
// component become what LoadGPSData builds from the PointEdit children of its object, and
// the rest of the scene file stays as it was, byte for byte. A graph with faults is reported
// waypoint by waypoint and nothing is written.
#include <filesystem>
#include <iosfwd>
#include <string>
#include <vector>

namespace av {

class ComponentRegistry;

struct GpsBake {
    bool ok = false;
    std::string text;                   // the whole new file, when ok
    std::vector<std::string> problems;  // why it cannot be baked, when not ok
    std::size_t waypoints = 0;
};

// Bakes a scene file's text; prefabFolder serves the prefabs it places.
GpsBake bakeGpsText(const ComponentRegistry& registry, const std::string& text, const std::string& fileLabel,
                    const std::filesystem::path& prefabFolder);

// `avenida --bake-gps SCENE`: SCENE is a scene name of sceneFolder or the path of a scene
// file. 0 when the file holds the baked graph, 1 when the graph has faults, 2 when there is
// no such scene or it cannot be written.
int bakeGpsScene(const ComponentRegistry& registry, const std::string& scene, const std::filesystem::path& sceneFolder,
                 std::ostream& out, std::ostream& err);

}  // namespace av
