#include "platform/render/models/PersonShapes.hpp"

#include <algorithm>
#include <cmath>

#include <glm/gtc/constants.hpp>
#include <glm/gtc/matrix_transform.hpp>

#include "platform/render/ModelLibrary.hpp"
#include "platform/render/models/ShapeTools.hpp"

namespace av::models {

namespace {

// A lathed profile made oval: `depth` of the width front to back.
MeshData oval(const std::vector<Vec2>& profile, int segments, float depth) {
    MeshData m;
    lathe(m, profile, segments, glm::scale(Mat4(1.0f), Vec3(1.0f, 1.0f, depth)));
    return m;
}

MeshData head(float r) {
    MeshData m;
    ellipsoid(m, {0, 0.02f * r, 0}, {0.86f * r, r, 0.95f * r}, 10, 16);
    // The jaw and chin, a little forward and down.
    ellipsoid(m, {0, -0.38f * r, 0.18f * r}, {0.62f * r, 0.5f * r, 0.7f * r}, 6, 12);
    // The nose and the ears.
    bevelBox(m, {0, -0.1f * r, 0.95f * r}, {0.2f * r, 0.32f * r, 0.2f * r}, 0.06f * r);
    for (float side : {-1.0f, 1.0f}) ellipsoid(m, {side * 0.86f * r, -0.05f * r, 0}, {0.12f * r, 0.26f * r, 0.18f * r}, 4, 8);
    return m;
}

MeshData hair(float r) {
    // A cap from the brow over the crown and down the back, a little bigger than the skull.
    MeshData m;
    std::vector<Vec2> p;
    const int steps = 6;
    for (int i = 0; i <= steps; ++i) {
        const float a = kPi * 0.5f * i / steps;  // from the side up to the crown
        p.push_back({1.08f * r * std::cos(a), 0.15f * r + 1.02f * r * std::sin(a)});
    }
    lathe(m, p, 16, glm::scale(Mat4(1.0f), Vec3(0.9f, 1.0f, 1.0f)));
    // The back of the head, down to the neck.
    ellipsoid(m, {0, -0.05f * r, -0.3f * r}, {0.9f * r, 0.85f * r, 0.75f * r}, 8, 12);
    return m;
}

MeshData torso(float w, float h, float d) {
    const float x = w * 0.5f, y = h * 0.5f;
    // Waist up to the shoulders and the neck's root, counter-clockwise in (r, h).
    const std::vector<Vec2> p = {{0.0f, -y},          {x * 0.8f, -y},        {x * 0.84f, -y * 0.4f}, {x * 0.95f, y * 0.3f},
                                 {x, y * 0.72f},      {x * 0.82f, y * 0.96f}, {x * 0.3f, y},          {0.0f, y}};
    return oval(p, 14, d / w);
}

MeshData hips(float w, float h, float d) {
    const float x = w * 0.5f, y = h * 0.5f;
    const std::vector<Vec2> p = {{0.0f, -y}, {x * 0.8f, -y}, {x, -y * 0.5f}, {x, y * 0.6f}, {x * 0.9f, y}, {0.0f, y}};
    return oval(p, 14, d / w);
}

MeshData limbPart(float r, float len) {
    MeshData m;
    const float h = len * 0.5f;
    // Hanging from the top: thicker at the top, the lower end rounded.
    limb(m, {0, h - r, 0}, {0, -h + r * 0.85f, 0}, r, r * 0.8f, 10);
    return m;
}

MeshData shoe(float w, float h, float l) {
    MeshData m;
    bevelBox(m, {0, -h * 0.15f, 0}, {w, h * 0.7f, l}, std::min(w, h) * 0.3f);
    ellipsoid(m, {0, h * 0.1f, l * 0.2f}, {w * 0.5f, h * 0.5f, l * 0.32f}, 5, 10);
    return m;
}

}  // namespace

void registerPersonShapes() {
    auto add = [](const char* prefix, size_t count, MeshData (*make)(const std::vector<float>&)) {
        ModelLibrary::addGenerator(prefix, [count, make](std::string_view name) {
            std::vector<float> v;
            return numbersAfter(name, v, count) ? make(v) : MeshData{};
        });
    };
    add("pessoa/cabeca:", 1, [](const std::vector<float>& v) { return head(v[0]); });
    add("pessoa/cabelo:", 1, [](const std::vector<float>& v) { return hair(v[0]); });
    add("pessoa/tronco:", 3, [](const std::vector<float>& v) { return torso(v[0], v[1], v[2]); });
    add("pessoa/quadril:", 3, [](const std::vector<float>& v) { return hips(v[0], v[1], v[2]); });
    add("pessoa/membro:", 2, [](const std::vector<float>& v) { return limbPart(v[0], v[1]); });
    add("pessoa/sapato:", 3, [](const std::vector<float>& v) { return shoe(v[0], v[1], v[2]); });
}

}  // namespace av::models
