/*
 * Generates loudspeaker parts from sizes written in a model name. Each registered generator reads
 * its numbers with numbersAfter and passes them to one builder, which shapes a bevelled box or a
 * lathed profile; a name with too few numbers gives an empty mesh.
 */
#include "platform/render/models/SpeakerShapes.hpp"

#include <algorithm>
#include <cmath>

#include <glm/gtc/constants.hpp>

#include "platform/render/ModelLibrary.hpp"
#include "platform/render/models/ShapeTools.hpp"

namespace av::models {

namespace {

MeshData enclosure(float w, float h, float d) {
    MeshData m;
    // The bevel is 0.15 of the shortest side, up to 0.035: a side of 0.1 gives 0.015.
    bevelBox(m, Vec3(0.0f), {w, h, d}, std::min(0.035f, std::min({w, h, d}) * 0.15f));
    return m;
}

// Outer to inner, so every face looks forward (+y).
MeshData cone(float R, float L) {
    const float front = L * 0.5f, s = R * 0.1f;
    std::vector<Vec2> p = {{R, -front}, {R, front - 0.004f}};
    for (int i = 0; i <= 5; ++i) {
        const float a = kPi * i / 5;
        p.push_back({R - s + s * std::cos(a), front + s * 0.9f * std::sin(a)});
    }
    // Sets the roll's end exactly, without the rounding of sin(pi). With R = 0.1 the roll spans
    // radius 0.1 to 0.08, and the dish then falls to radius 0.032.
    p.back() = {R - 2.0f * s, front};
    p.push_back({R * 0.32f, -front + 0.006f});
    p.push_back({0.0f, -front + 0.006f});
    MeshData m;
    lathe(m, p, 20);
    return m;
}

// The rim sits 0.01 below the origin; with r = 0.04 the top reaches 0.012.
MeshData dustCap(float r) {
    std::vector<Vec2> p;
    for (int i = 0; i <= 4; ++i) {
        const float a = kPi * 0.5f * i / 4;
        p.push_back({r * std::cos(a), -0.01f + r * 0.55f * std::sin(a)});
    }
    MeshData m;
    lathe(m, p, 14);
    return m;
}

// The lip scales with r, but the tube is 0.12 deep at any radius and open at its end.
MeshData port(float r) {
    // The flared lip, then down the tube's inside.
    const std::vector<Vec2> p = {{r * 1.45f, -0.004f}, {r * 1.4f, 0.006f}, {r * 1.15f, 0.01f}, {r, 0.0f}, {r, -0.12f}};
    MeshData m;
    lathe(m, p, 14);
    return m;
}

}  // namespace

void registerSpeakerShapes() {
    auto add = [](const char* prefix, size_t count, MeshData (*make)(const std::vector<float>&)) {
        ModelLibrary::addGenerator(prefix, [count, make](std::string_view name) {
            std::vector<float> v;
            return numbersAfter(name, v, count) ? make(v) : MeshData{};
        });
    };
    add("som/caixa:", 3, [](const std::vector<float>& v) { return enclosure(v[0], v[1], v[2]); });
    add("som/cone:", 2, [](const std::vector<float>& v) { return cone(v[0], v[1]); });
    add("som/calota:", 1, [](const std::vector<float>& v) { return dustCap(v[0]); });
    add("som/porta:", 1, [](const std::vector<float>& v) { return port(v[0]); });
}

}  // namespace av::models
