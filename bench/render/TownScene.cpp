/*
 * Generates a town as scene JSON, the same on each call, and saves it as Cidade.json in the given
 * folder. A builder collects every scene object in one JSON array, and its helpers assemble
 * materials, shapes and whole cars for that array. The writer fills it in order: materials,
 * ground, blocks with buildings and trees, lane markings, cars, then two cameras. Renderers refer
 * to materials by id in text, so each name used must match a material written here.
 */
#include "TownScene.hpp"

#include <nlohmann/json.hpp>

#include <cstdio>
#include <fstream>
#include <string>

namespace av::bench {

namespace {

using Json = nlohmann::json;

// The town render_bench.cpp draws its map route over has this layout, and that route uses fixed
// coordinates, so changing these sizes moves the streets away from it.
constexpr int kBlocks = 8;
constexpr float kBlock = 40.0f;
constexpr float kRoad = 12.0f;
// Distance between neighbouring road centre lines: 40 + 12 = 52.
constexpr float kPitch = kBlock + kRoad;

struct Builder {
    Json objects = Json::array();
    int next = 0;

    // One counter serves all prefixes, so generated ids stay unique even between different kinds
    // of object.
    std::string id(const char* prefix) { return std::string(prefix) + std::to_string(next++); }

    // The id is used unchanged, without the counter, because renderers point to it as
    // "@id#Material".
    void material(const std::string& id, const std::string& colour, float metallic = 0.0f, float gloss = 0.3f,
                  const char* shader = "Standard") {
        objects.push_back({{"id", id},
                           {"name", id},
                           {"components",
                            {{{"type", "Material"},
                              {"shader", shader},
                              {"color", colour},
                              {"floats", {{"_Metallic", metallic}, {"_Glossiness", gloss}}}}}}});
    }

    Json shape(const char* kind, Json size, float radius = 0.5f, float length = 1.0f) {
        return {{"type", "MeshShape"}, {"shape", kind}, {"size", size}, {"radius", radius}, {"length", length}};
    }

    // The returned reference points into the objects array, so the next push can invalidate it.
    Json& add(const char* prefix, Json position, Json shapeComponent, const std::string& material, Json rotation = {0, 0, 0}) {
        objects.push_back({{"id", id(prefix)},
                           {"name", prefix},
                           {"transform", {{"position", position}, {"rotation", rotation}}},
                           {"components", {shapeComponent, {{"type", "Renderer"}, {"sharedMaterial", "@" + material + "#Material"}}}}});
        return objects.back();
    }

    // Parts go into the car's children with positions relative to the car, so heading turns them
    // together. A car takes seven ids: its own, body, cabin and four wheels.
    void car(float x, float z, float heading, const std::string& paint) {
        const std::string carId = id("carro");
        Json children = Json::array();
        auto part = [&](const char* name, Json position, Json component, const std::string& material) {
            children.push_back({{"id", id(name)},
                                {"name", name},
                                {"transform", {{"position", position}}},
                                {"components", {component, {{"type", "Renderer"}, {"sharedMaterial", "@" + material + "#Material"}}}}});
        };
        part("Carroceria", {0, 0.7, 0}, shape("box", {1.8, 0.7, 4.2}), paint);
        part("Cabine", {0, 1.3, -0.2}, shape("box", {1.6, 0.6, 2.2}), "vidro");
        for (float side : {-0.85f, 0.85f})
            for (float axle : {-1.35f, 1.35f}) part("Roda", {side, 0.35, axle}, shape("wheel", {1, 1, 1}, 0.35f, 0.25f), "pneu");
        objects.push_back({{"id", carId},
                           {"name", "Carro"},
                           {"transform", {{"position", {x, 0, z}}, {"rotation", {0, heading, 0}}}},
                           {"children", children}});
    }
};

}  // namespace

int writeTownScene(const std::filesystem::path& folder) {
    Builder b;
    b.objects.push_back({{"id", "data"}, {"name", "DATA"}, {"tag", "DATA"}, {"components", {{{"type", "DataGame"}}}}});
    b.material("asfalto", "#3a3d42", 0.0f, 0.15f);
    b.material("calcada", "#a7a39a", 0.0f, 0.1f);
    b.material("faixa", "#f2f2ea", 0.0f, 0.2f);
    b.material("tronco", "#6b4a2b", 0.0f, 0.05f);
    b.material("copa", "#3f8a3a", 0.0f, 0.1f);
    b.material("vidro", "#2a3440", 0.6f, 0.9f);
    b.material("pneu", "#1a1a1a", 0.0f, 0.3f);
    const char* facades[] = {"#d9c7a3", "#c98f6b", "#8fa6b8", "#e8e2d4", "#b56a5a", "#9aa38f"};
    for (int i = 0; i < 6; ++i) b.material("predio" + std::to_string(i), facades[i], 0.0f, 0.2f);
    const char* paints[] = {"#c01818", "#1850c0", "#f0f0f0", "#202020", "#e0b020"};
    for (int i = 0; i < 5; ++i) b.material("pintura" + std::to_string(i), paints[i], 0.7f, 0.8f);

    const float size = kBlocks * kPitch;
    // Centres the grid on zero: 8 * 52 = 416, so it starts at -208.
    const float origin = -size / 2;
    b.add("Asfalto", {0, -0.01, 0}, b.shape("plane", {size + 40, 0, size + 40}), "asfalto");
    unsigned seed = 12345;
    // A small generator with a fixed seed, so building heights repeat on every run. Unsigned
    // overflow wraps by definition, and 16 middle bits are scaled to lo..hi, both ends included.
    // The first draw gives 56342 / 65535, about 0.86, so 8..42 yields about 37.2.
    auto random = [&seed](float lo, float hi) {
        seed = seed * 1103515245u + 12345u;
        return lo + (hi - lo) * static_cast<float>((seed >> 8) & 0xffff) / 65535.0f;
    };
    for (int i = 0; i < kBlocks; ++i)
        for (int j = 0; j < kBlocks; ++j) {
            const float cx = origin + kRoad / 2 + kBlock / 2 + i * kPitch;
            const float cz = origin + kRoad / 2 + kBlock / 2 + j * kPitch;
            // The slab is 0.2 high and centred at 0.1, so its top is at 0.2; buildings and trunks
            // add that 0.2 to stand on it.
            b.add("Quarteirao", {cx, 0.1, cz}, b.shape("box", {kBlock, 0.2, kBlock}), "calcada");
            for (int k = 0; k < 4; ++k) {
                // The low bit of k picks the x side and the high bit the z side: k = 1 gives dx =
                // 10, dz = -10.
                const float dx = (k % 2 ? 1.0f : -1.0f) * kBlock / 4, dz = (k / 2 ? 1.0f : -1.0f) * kBlock / 4;
                const float h = random(8.0f, 42.0f);
                // The remainder must stay within the six predio materials: i = 1, j = 2, k = 3
                // gives 16 % 6 = 4, so predio4.
                b.add("Predio", {cx + dx, h / 2 + 0.2f, cz + dz}, b.shape("box", {14, h, 14}),
                      "predio" + std::to_string((i * 7 + j * 3 + k) % 6));
            }
            for (float t : {-1.0f, 1.0f})
                for (float u : {-1.0f, 1.0f}) {
                    const float tx = cx + t * (kBlock / 2 - 2), tz = cz + u * (kBlock / 2 - 2);
                    b.add("Tronco", {tx, 1.4, tz}, b.shape("cylinder", {1, 1, 1}, 0.18f, 2.4f), "tronco");
                    b.add("Copa", {tx, 3.3, tz}, b.shape("sphere", {1, 1, 1}, 1.5f), "copa");
                }
        }
    // Lane markings: a dash every 10 m down the middle of every road, both ways.
    for (int r = 0; r <= kBlocks; ++r) {
        // Roads run along the block edges, hence nine lines for eight blocks in each direction.
        const float c = origin + r * kPitch;
        for (float s = origin; s < origin + size; s += 10.0f) {
            b.add("Faixa", {c, 0.0, s}, b.shape("box", {0.2, 0.02, 4}), "faixa");
            b.add("Faixa", {s, 0.0, c}, b.shape("box", {4, 0.02, 0.2}), "faixa");
        }
    }
    // Parked cars along the main avenue and a few cross streets.
    const float avenue = origin + 4 * kPitch;
    for (int n = 0; n < 40; ++n) {
        // Steps of 10 from -200 to 190. Odd cars stand along z and even ones along x, beside the
        // two middle roads, since avenue works out to -208 + 4 * 52 = 0.
        const float along = origin + 8 + n * (size - 16) / 40;
        if (n % 2) b.car(avenue + 4.0f, along, 0.0f, "pintura" + std::to_string(n % 5));
        else b.car(along, avenue - 4.0f, 90.0f, "pintura" + std::to_string(n % 5));
    }
    // The player's view: behind a car on the avenue, looking along it.
    b.car(avenue - 2.5f, origin + 40, 0.0f, "pintura0");
    b.objects.push_back({{"id", "camera"},
                         {"name", "CameraCarro"},
                         {"transform", {{"position", {avenue - 2.5f, 3.2f, origin + 32}}, {"rotation", {10, 0, 0}}}},
                         {"components", {{{"type", "Camera"}, {"fieldOfView", 60}, {"farClipPlane", 1500}, {"backgroundColor", "#9cc4ec"}}}}});
    // Sits straight above the player's car, while the driving camera is 8 behind it.
    b.objects.push_back({{"id", "mapa"},
                         {"name", "CameraMapa"},
                         {"transform", {{"position", {avenue - 2.5f, 200, origin + 40}}, {"rotation", {90, 0, 0}}}},
                         {"components",
                          {{{"type", "Camera"},
                            {"orthographic", true},
                            {"orthographicSize", 70},
                            {"rect", {0.74, 0.62, 0.24, 0.34}},
                            {"depth", 1},
                            {"backgroundColor", "#1c2a1c"}}}}});
    const Json scene = {{"name", "Cidade"}, {"description", "A generated town for the renderer bench."}, {"objects", b.objects}};
    // The folder must already exist, since ofstream does not create it. The temporary stream
    // closes at the end of this statement, so the file is flushed before the caller loads the
    // scene.
    std::ofstream(folder / "Cidade.json") << scene.dump();
    // Ids handed out by the counter: 1 for the ground, 832 for the blocks, 756 for dashes and 287
    // for 41 cars, 1876 in all.
    return static_cast<int>(b.next);
}

}  // namespace av::bench
