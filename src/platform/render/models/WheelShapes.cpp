#include "platform/render/models/WheelShapes.hpp"

#include <cmath>

#include <glm/gtc/constants.hpp>
#include <glm/gtc/matrix_transform.hpp>

#include "platform/render/ModelLibrary.hpp"
#include "platform/render/models/ShapeTools.hpp"

namespace av::models {

namespace {

// Lathed shapes turn about y; a wheel's axle is x.
const Mat4 kAxleX = glm::rotate(Mat4(1.0f), -kPi * 0.5f, Vec3(0, 0, 1));

MeshData tyre(float R, float W, float rimShare) {
    const float h = W * 0.5f, rim = R * rimShare, g = 0.012f;
    // Counter-clockwise in (r, h): the inner face's sidewall out, the tread with two grooves,
    // the outer sidewall back in.
    const std::vector<Vec2> p = {{rim, -h + 0.01f},        {rim + (R - rim) * 0.5f, -h - 0.012f},
                                 {R - 0.03f, -h},          {R - 0.004f, -h + 0.025f},
                                 {R, -h * 0.35f},          {R - g, -h * 0.35f},
                                 {R - g, -h * 0.2f},       {R, -h * 0.2f},
                                 {R, h * 0.2f},            {R - g, h * 0.2f},
                                 {R - g, h * 0.35f},       {R, h * 0.35f},
                                 {R - 0.004f, h - 0.025f}, {R - 0.03f, h},
                                 {rim + (R - rim) * 0.5f, h + 0.012f}, {rim, h - 0.01f}};
    MeshData m;
    lathe(m, p, 22, kAxleX);
    return m;
}

MeshData rimInside(float rr, float W) {
    const float h = W * 0.5f - 0.045f;
    MeshData m;
    lathe(m, {{0.0f, -h}, {rr, -h}, {rr, h}, {0.0f, h}}, 16, kAxleX);
    return m;
}

enum class Style { Spokes, Split, Mesh, Dish, Steel, Turbine, DeepDish, Hubcap };

struct Design {
    Style style;
    int spokes;
    float width;  // of a spoke, as a share of the rim's radius
};

// One for each model of tools/make_wheels.py, in its order.
const Design kDesigns[14] = {
    {Style::Spokes, 5, 0.16f},  {Style::Hubcap, 0, 0.0f},    {Style::Split, 6, 0.09f},  {Style::Mesh, 10, 0.05f},
    {Style::Steel, 8, 0.0f},    {Style::Split, 5, 0.1f},     {Style::Turbine, 12, 0.08f}, {Style::Spokes, 12, 0.07f},
    {Style::DeepDish, 5, 0.14f}, {Style::Spokes, 7, 0.12f},   {Style::Mesh, 8, 0.06f},   {Style::Turbine, 9, 0.1f},
    {Style::Dish, 0, 0.0f},     {Style::Spokes, 3, 0.24f}};

// The face of one side (+x), mirrored onto the other by the caller.
MeshData rimFace(const Design& d, float rr, float W) {
    MeshData m;
    const float face = W * 0.5f;
    const bool deep = d.style == Style::DeepDish;
    const float lipDepth = deep ? 0.06f : 0.02f;
    // The lip: a rounded ring on the rim's edge.
    lathe(m, {{rr - 0.025f, face - lipDepth}, {rr - 0.01f, face + 0.012f}, {rr + 0.012f, face + 0.008f}, {rr + 0.012f, face - 0.03f}},
          24, kAxleX);
    const float inner = face - lipDepth - 0.005f;  // where the spokes meet the lip
    const float hubR = rr * 0.22f;
    auto spoke = [&](float angle, float offset, float width, float thick, float outerX, float innerX) {
        // From the hub out to the lip, dished: the outer end sits deeper than the hub.
        const Vec3 dir{0.0f, std::cos(angle), std::sin(angle)};
        const Vec3 side{0.0f, -std::sin(angle), std::cos(angle)};
        const Vec3 a = Vec3(innerX, 0, 0) + dir * hubR * 0.8f + side * offset;
        const Vec3 b = Vec3(outerX, 0, 0) + dir * (rr - 0.012f) + side * offset * 0.4f;
        const Vec3 along = b - a;
        Mat4 place = alongY(a, along);
        // Keep the spoke's flat side facing out along the axle.
        const Vec3 y = glm::normalize(along);
        const Vec3 x = glm::normalize(glm::cross(y, Vec3(1, 0, 0)));
        const Vec3 z = glm::cross(x, y);
        place[0] = Vec4(x, 0);
        place[1] = Vec4(y, 0);
        place[2] = Vec4(z, 0);
        bevelBox(m, {0, glm::length(along) * 0.5f, 0}, {width, glm::length(along), thick}, std::min(width, thick) * 0.3f, place);
    };
    const float hubX = face + 0.005f;
    switch (d.style) {
        case Style::Spokes:
        case Style::DeepDish:
            for (int i = 0; i < d.spokes; ++i)
                spoke(2 * kPi * i / d.spokes, 0.0f, rr * d.width, 0.035f, inner, hubX);
            break;
        case Style::Split:
            for (int i = 0; i < d.spokes; ++i)
                for (float s : {-1.0f, 1.0f}) spoke(2 * kPi * i / d.spokes, s * rr * 0.07f, rr * d.width, 0.03f, inner, hubX);
            break;
        case Style::Mesh:
            for (int i = 0; i < d.spokes; ++i)
                for (float s : {-1.0f, 1.0f}) spoke(2 * kPi * (i + 0.5f * (s > 0)) / d.spokes, s * rr * 0.28f, rr * d.width, 0.022f, inner, hubX - 0.01f);
            break;
        case Style::Turbine:
            for (int i = 0; i < d.spokes; ++i) spoke(2 * kPi * i / d.spokes, rr * 0.18f, rr * d.width, 0.025f, inner, hubX);
            break;
        case Style::Steel: {
            // A pressed disc with a raised ring, its slots the gaps between wide flat spokes.
            lathe(m, {{rr * 0.62f, face - 0.03f}, {rr * 0.5f, face - 0.005f}, {rr * 0.3f, face - 0.005f}, {0.0f, face}}, 20, kAxleX);
            for (int i = 0; i < d.spokes; ++i) {
                const float a0 = 2 * kPi * (i + 0.18f) / d.spokes, a1 = 2 * kPi * (i + 0.82f) / d.spokes;
                const int steps = 3;
                for (int k = 0; k < steps; ++k) {
                    const float t0 = a0 + (a1 - a0) * k / steps, t1 = a0 + (a1 - a0) * (k + 1) / steps;
                    const Vec3 p0{face - 0.03f, std::cos(t0) * rr * 0.6f, std::sin(t0) * rr * 0.6f};
                    const Vec3 p1{face - 0.03f, std::cos(t1) * rr * 0.6f, std::sin(t1) * rr * 0.6f};
                    const Vec3 q0{inner, std::cos(t0) * (rr - 0.01f), std::sin(t0) * (rr - 0.01f)};
                    const Vec3 q1{inner, std::cos(t1) * (rr - 0.01f), std::sin(t1) * (rr - 0.01f)};
                    const uint32_t a = m.addVertex(p0, {1, 0, 0}, {0, 0}), b = m.addVertex(p1, {1, 0, 0}, {1, 0}),
                                   c = m.addVertex(q1, {1, 0, 0}, {1, 1}), e = m.addVertex(q0, {1, 0, 0}, {0, 1});
                    m.addTriangle(a, b, c);
                    m.addTriangle(a, c, e);
                }
            }
            break;
        }
        case Style::Dish:
        case Style::Hubcap: {
            // Closed: a dished face with a ring of rounded vents on a hubcap, flat on a dish.
            const bool cap = d.style == Style::Hubcap;
            lathe(m, {{rr, inner}, {rr * 0.85f, face - 0.02f}, {rr * 0.55f, face + (cap ? 0.02f : 0.0f)},
                      {rr * 0.3f, face + 0.01f}, {0.0f, face + 0.02f}},
                  24, kAxleX);
            if (cap)
                for (int i = 0; i < 10; ++i) {
                    const float a = 2 * kPi * i / 10;
                    bevelBox(m, {face + 0.005f, std::cos(a) * rr * 0.7f, std::sin(a) * rr * 0.7f}, {0.02f, rr * 0.14f, rr * 0.14f}, 0.008f);
                }
            break;
        }
    }
    // The hub and its nuts.
    lathe(m, {{hubR, face - 0.02f}, {hubR, face + 0.01f}, {hubR * 0.6f, face + 0.025f}, {0.0f, face + 0.028f}}, 12, kAxleX);
    const int nuts = d.spokes == 4 || d.spokes == 8 ? 4 : 5;
    for (int i = 0; i < nuts; ++i) {
        const float a = 2 * kPi * (i + 0.5f) / nuts;
        bevelBox(m, {face + 0.018f, std::cos(a) * hubR * 0.6f, std::sin(a) * hubR * 0.6f}, {0.02f, 0.018f, 0.018f}, 0.004f);
    }
    return m;
}

MeshData rim(int design, float rr, float W) {
    const MeshData face = rimFace(kDesigns[std::clamp(design, 0, 13)], rr, W);
    MeshData m;
    append(m, face);
    append(m, face, glm::scale(Mat4(1.0f), Vec3(-1, 1, 1)));
    return m;
}

}  // namespace

void registerWheelShapes() {
    ModelLibrary::addGenerator("pneu:", [](std::string_view name) {
        std::vector<float> v;
        return numbersAfter(name, v, 2) ? tyre(v[0], v[1], v.size() > 2 ? v[2] : 0.66f) : MeshData{};
    });
    ModelLibrary::addGenerator("fundoAro:", [](std::string_view name) {
        std::vector<float> v;
        return numbersAfter(name, v, 2) ? rimInside(v[0], v[1]) : MeshData{};
    });
    ModelLibrary::addGenerator("aro:", [](std::string_view name) {
        std::vector<float> v;
        return numbersAfter(name, v, 3) ? rim(static_cast<int>(v[0]), v[1], v[2]) : MeshData{};
    });
}

}  // namespace av::models
