#include "platform/render/models/PersonShapes.hpp"

#include <algorithm>
#include <cmath>

#include <glm/gtc/constants.hpp>
#include <glm/gtc/matrix_transform.hpp>

#include "platform/render/ModelLibrary.hpp"
#include "platform/render/models/ShapeTools.hpp"

namespace av::models {

namespace {

// A profile (r, h) turned about y with one ring of vertices a point, normals smoothed along
// the profile, a single fan where it meets the axis: people are many on screen, so each
// part keeps to the few triangles that still read round.
void turned(MeshData& out, const std::vector<Vec2>& p, int segments, const Mat4& place = Mat4(1.0f)) {
    MeshData m;
    const size_t n = p.size();
    if (n < 2) return;
    std::vector<float> along(n, 0.0f);
    for (size_t i = 1; i < n; ++i) along[i] = along[i - 1] + glm::distance(p[i - 1], p[i]);
    const float total = std::max(along.back(), 1e-6f);
    auto outward = [&](size_t i, size_t j) {
        const Vec2 d = p[j] - p[i];
        const float len = glm::length(d);
        return len > 1e-6f ? Vec2(d.y, -d.x) / len : Vec2(0.0f);
    };
    for (size_t i = 0; i < n; ++i) {
        Vec2 n2 = (i > 0 ? outward(i - 1, i) : Vec2(0.0f)) + (i + 1 < n ? outward(i, i + 1) : Vec2(0.0f));
        if (p[i].x < 1e-6f) n2 = {0.0f, n2.y < 0.0f ? -1.0f : 1.0f};  // on the axis: straight along it
        n2 = glm::length(n2) > 1e-6f ? glm::normalize(n2) : Vec2(1.0f, 0.0f);
        for (int s = 0; s <= segments; ++s) {
            const float phi = 2.0f * kPi * s / segments;
            const float c = std::cos(phi), sn = std::sin(phi);
            m.addVertex({p[i].x * c, p[i].y, p[i].x * sn}, {n2.x * c, n2.y, n2.x * sn},
                        {static_cast<float>(s) / segments, along[i] / total});
        }
    }
    const auto ring = static_cast<uint32_t>(segments + 1);
    for (size_t i = 0; i + 1 < n; ++i)
        for (int s = 0; s < segments; ++s) {
            const uint32_t a0 = static_cast<uint32_t>(i) * ring + s, a1 = a0 + 1, b0 = a0 + ring, b1 = b0 + 1;
            if (p[i].x > 1e-6f) m.addTriangle(a0, b0, a1);
            if (p[i + 1].x > 1e-6f) m.addTriangle(a1, b0, b1);
        }
    append(out, m, place);
}

// A ball from its bottom pole to its top one, `stacks` rings in between less one.
void ball(MeshData& m, const Vec3& centre, const Vec3& radii, int stacks, int segments) {
    std::vector<Vec2> p;
    for (int i = 0; i <= stacks; ++i) {
        const float t = kPi * i / stacks;
        p.push_back({std::sin(t), -std::cos(t)});
    }
    turned(m, p, segments, glm::scale(glm::translate(Mat4(1.0f), centre), radii));
}

MeshData head(float r) {
    MeshData m;
    ball(m, {0, 0.02f * r, 0}, {0.86f * r, r, 0.95f * r}, 7, 12);
    // The jaw and chin, a little forward and down.
    ball(m, {0, -0.38f * r, 0.18f * r}, {0.62f * r, 0.5f * r, 0.7f * r}, 4, 8);
    // The nose and the ears.
    ball(m, {0, -0.1f * r, 0.93f * r}, {0.1f * r, 0.16f * r, 0.12f * r}, 3, 6);
    for (float side : {-1.0f, 1.0f}) ball(m, {side * 0.86f * r, -0.05f * r, 0}, {0.12f * r, 0.26f * r, 0.18f * r}, 3, 6);
    return m;
}

// An eye: only the front half, the back is inside the head.
MeshData eye(float r) {
    MeshData m;
    std::vector<Vec2> p;
    for (int i = 0; i <= 2; ++i) {
        const float t = kPi * 0.5f * i / 2;
        p.push_back({r * std::cos(t), r * std::sin(t)});
    }
    // Turned about y, then y laid along +z so the dome looks forward.
    turned(m, p, 8, glm::rotate(Mat4(1.0f), kPi * 0.5f, Vec3(1, 0, 0)));
    return m;
}

MeshData hair(float r) {
    // A cap from the brow over the crown and down the back, a little bigger than the skull.
    MeshData m;
    std::vector<Vec2> p;
    const int steps = 3;
    for (int i = 0; i <= steps; ++i) {
        const float a = kPi * 0.5f * i / steps;  // from the side up to the crown
        p.push_back({1.08f * r * std::cos(a), 0.15f * r + 1.02f * r * std::sin(a)});
    }
    turned(m, p, 12, glm::scale(Mat4(1.0f), Vec3(0.9f, 1.0f, 1.0f)));
    // The back of the head, down to the neck.
    ball(m, {0, -0.05f * r, -0.3f * r}, {0.9f * r, 0.85f * r, 0.75f * r}, 4, 10);
    return m;
}

MeshData torso(float w, float h, float d) {
    const float x = w * 0.5f, y = h * 0.5f;
    // Waist up to the shoulders and the neck's root; the waist's underside is in the hips.
    const std::vector<Vec2> p = {{x * 0.8f, -y}, {x * 0.84f, -y * 0.4f}, {x * 0.95f, y * 0.3f},
                                 {x, y * 0.72f},  {x * 0.82f, y * 0.96f}, {x * 0.3f, y}, {0.0f, y}};
    MeshData m;
    turned(m, p, 10, glm::scale(Mat4(1.0f), Vec3(1.0f, 1.0f, d / w)));
    return m;
}

MeshData hips(float w, float h, float d) {
    const float x = w * 0.5f, y = h * 0.5f;
    const std::vector<Vec2> p = {{0.0f, -y}, {x * 0.8f, -y}, {x, -y * 0.5f}, {x, y * 0.6f}, {x * 0.9f, y}, {0.0f, y}};
    MeshData m;
    turned(m, p, 10, glm::scale(Mat4(1.0f), Vec3(1.0f, 1.0f, d / w)));
    return m;
}

MeshData limbPart(float r, float len) {
    MeshData m;
    const float h = len * 0.5f;
    // Hanging from the top: thicker at the top, both ends rounded (the shoulders show).
    const float top = h - r, bottom = -h + r * 0.85f, rb = r * 0.8f;
    const float c = std::cos(kPi * 0.25f);
    const std::vector<Vec2> p = {{0.0f, bottom - rb}, {rb * c, bottom - rb * c}, {rb, bottom},
                                 {r, top},            {r * c, top + r * c},      {0.0f, top + r}};
    turned(m, p, 7, Mat4(1.0f));
    return m;
}

MeshData shoe(float w, float h, float l) {
    MeshData m;
    bevelBox(m, {0, -h * 0.15f, 0}, {w, h * 0.7f, l}, std::min(w, h) * 0.3f);
    ball(m, {0, h * 0.1f, l * 0.2f}, {w * 0.5f, h * 0.5f, l * 0.32f}, 4, 8);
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
    add("pessoa/olho:", 1, [](const std::vector<float>& v) { return eye(v[0]); });
    add("pessoa/cabelo:", 1, [](const std::vector<float>& v) { return hair(v[0]); });
    add("pessoa/tronco:", 3, [](const std::vector<float>& v) { return torso(v[0], v[1], v[2]); });
    add("pessoa/quadril:", 3, [](const std::vector<float>& v) { return hips(v[0], v[1], v[2]); });
    add("pessoa/membro:", 2, [](const std::vector<float>& v) { return limbPart(v[0], v[1]); });
    add("pessoa/sapato:", 3, [](const std::vector<float>& v) { return shoe(v[0], v[1], v[2]); });
}

}  // namespace av::models
