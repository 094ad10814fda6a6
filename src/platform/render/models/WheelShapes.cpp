#include "platform/render/models/WheelShapes.hpp"

#include <algorithm>
#include <cmath>

#include <glm/gtc/constants.hpp>

#include "platform/render/ModelLibrary.hpp"
#include "platform/render/models/ShapeTools.hpp"

namespace av::models {

namespace {

// Every triangle is paid for on a software renderer, four wheels a car: the round parts get
// just enough sides to read round, the faces nobody sees (inside the tyre, behind the hub, the
// rim's face towards the car) are not made, and spokes are plain prisms.
constexpr int kTyreSides = 18;
constexpr int kRimSides = 16;
constexpr int kHubSides = 8;

// The wheel's own space: the axle along x, the face on show towards +x (the car turns the
// wheels of its left side round).
Vec3 around(float x, float r, float angle) { return {x, r * std::cos(angle), r * std::sin(angle)}; }

// A point of a turned profile: radius, place along the axle, and whether the surface goes on
// smooth through it (one normal for the faces on either side) or keeps a crease there.
struct Section {
    float r, x;
    bool smooth = false;
};

// A profile in (r, x), outside on the right of the way it runs, turned about the axle; a smooth
// point shares its ring of vertices between the two faces it joins.
void turn(MeshData& m, const std::vector<Section>& p, int sides) {
    const size_t n = p.size();
    std::vector<Vec2> normals;  // of each face, in (r, x)
    for (size_t i = 0; i + 1 < n; ++i) {
        const Vec2 d{p[i + 1].r - p[i].r, p[i + 1].x - p[i].x};
        const float len = glm::length(d);
        normals.push_back(len > 1e-6f ? Vec2(d.y, -d.x) / len : Vec2(0.0f));
    }
    auto ring = [&](size_t i, Vec2 n2) {
        const auto first = static_cast<uint32_t>(m.vertices.size());
        for (int s = 0; s <= sides; ++s) {
            const float a = 2.0f * kPi * s / sides;
            m.addVertex(around(p[i].x, p[i].r, a), glm::normalize(around(n2.y, n2.x, a)),
                        {static_cast<float>(s) / sides, static_cast<float>(i) / (n - 1)});
        }
        return first;
    };
    uint32_t carried = 0;
    for (size_t i = 0; i + 1 < n; ++i) {
        const bool shared = i > 0 && p[i].smooth;
        const uint32_t a = shared ? carried : ring(i, normals[i]);
        const Vec2 end = p[i + 1].smooth && i + 2 < n ? glm::normalize(normals[i] + normals[i + 1]) : normals[i];
        const uint32_t b = ring(i + 1, end);
        for (int s = 0; s < sides; ++s) {
            m.addTriangle(a + s, b + s, a + s + 1);
            m.addTriangle(a + s + 1, b + s, b + s + 1);
        }
        carried = b;
    }
}

// A flat polygon across the axle at x, facing +x or -x: a disc of `sides` corners.
void disc(MeshData& m, float x, float r, int sides, float facing) {
    const auto first = static_cast<uint32_t>(m.vertices.size());
    for (int s = 0; s < sides; ++s) {
        const float a = 2.0f * kPi * s / sides;
        m.addVertex(around(x, r, a), {facing, 0, 0}, {0.5f + 0.5f * std::cos(a), 0.5f + 0.5f * std::sin(a)});
    }
    for (int s = 1; s + 1 < sides; ++s) m.addTriangle(first, first + s, first + s + 1);
}

// A flat four-cornered face whose normal is turned to `outward`.
void quad(MeshData& m, const Vec3& a, const Vec3& b, const Vec3& c, const Vec3& d, const Vec3& outward) {
    Vec3 n = glm::cross(b - a, d - a);
    if (glm::dot(n, n) < 1e-14f) n = glm::cross(c - b, d - b);
    if (glm::dot(n, n) < 1e-14f) return;
    n = glm::normalize(n);
    if (glm::dot(n, outward) < 0.0f) n = -n;
    const uint32_t ia = m.addVertex(a, n, {0, 0}), ib = m.addVertex(b, n, {1, 0}), ic = m.addVertex(c, n, {1, 1}),
                   id = m.addVertex(d, n, {0, 1});
    m.addTriangle(ia, ib, ic);
    m.addTriangle(ia, ic, id);
}

// A little square pyramid standing on the face at (x, r, angle): a wheel nut, a hubcap's vent.
void stud(MeshData& m, float x, float r, float angle, float size, float height) {
    const Vec3 centre = around(x, r, angle), top = centre + Vec3(height, 0, 0);
    const Vec3 radial = around(0, 1, angle), side = around(0, 1, angle + kPi * 0.5f);
    const Vec3 c[4] = {centre + (radial + side) * size, centre + (side - radial) * size, centre - (radial + side) * size,
                       centre + (radial - side) * size};
    for (int i = 0; i < 4; ++i) {
        const Vec3 &a = c[i], &b = c[(i + 1) % 4];
        const Vec3 n = glm::normalize(glm::cross(b - a, top - a));
        const Vec3 outward = (a + b) * 0.5f - centre + Vec3(height, 0, 0);
        const Vec3 facing = glm::dot(n, outward) < 0.0f ? -n : n;
        const uint32_t ia = m.addVertex(a, facing, {0, 0}), ib = m.addVertex(b, facing, {1, 0}),
                       it = m.addVertex(top, facing, {0.5f, 1});
        m.addTriangle(ia, ib, it);
    }
}

MeshData tyre(float R, float W, float rimShare) {
    const float h = W * 0.5f, rim = R * rimShare, sh = std::min(0.035f, W * 0.16f);
    // The inner sidewall straight out to the tread's edge (the car hides it), the tread band,
    // a chamfered shoulder and the outer sidewall bulging back in to the rim.
    MeshData m;
    turn(m, {{rim, -h + 0.01f}, {R, -h + sh}, {R, h - sh}, {R - sh, h},
             {rim + (R - rim) * 0.5f, h + 0.012f, true}, {rim, h - 0.005f}},
         kTyreSides);
    return m;
}

// How far behind the rim's face the dark brake disc closes the wheel.
float discDepth() { return 0.045f; }

MeshData rimInside(float rr, float W) {
    // The brake disc seen through the spokes, and its back closing the wheel on the car's side.
    const float x = W * 0.5f - discDepth();
    MeshData m;
    disc(m, x, rr, kRimSides, 1.0f);
    disc(m, -x, rr, kRimSides, -1.0f);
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

// The face on show (+x): the lip, the spokes or face of the design, the hub and its nuts. The
// face towards the car is the dark disc of rimInside.
MeshData rim(const Design& d, float rr, float W) {
    MeshData m;
    const float face = W * 0.5f;
    const bool deep = d.style == Style::DeepDish;
    // A deep dish steps down from a wide lip to spokes well inside it.
    const float lipWidth = deep ? 0.045f : 0.025f, lipDepth = deep ? 0.04f : 0.02f;
    const float back = face - discDepth() + 0.002f;
    // The lip: its top over the tyre's edge, rounded into its inside wall, which goes down to
    // the disc so that nothing shows through between them.
    turn(m, {{rr + 0.01f, face + 0.008f}, {rr - lipWidth, face + 0.005f, true}, {rr - lipWidth, back}}, kRimSides);
    const float inner = face - lipDepth;  // where the spokes meet the lip
    const float rOut = rr - lipWidth + 0.004f;
    const float hubR = rr * 0.22f;
    const float hubX = face + 0.005f;
    // A spoke from the hub out to the lip, dished (its outer end deeper), `offset` across it
    // at the hub and `offsetOut` at the lip: a flat-topped prism, or a ridge when thin.
    auto spoke = [&](float angle, float offset, float offsetOut, float width, float thick) {
        const Vec3 dir = around(0, 1, angle), side = around(0, 1, angle + kPi * 0.5f), up{1, 0, 0};
        const Vec3 a = Vec3(hubX - 0.004f, 0, 0) + dir * hubR * 0.8f + side * offset;
        const Vec3 b = Vec3(inner, 0, 0) + dir * rOut + side * offsetOut;
        const bool ridge = width <= rr * 0.09f;
        // A ridge kept low, so that both its sides catch the light.
        if (ridge) thick = std::min(thick, width * 0.45f);
        const float w = width * 0.5f;
        const Vec3 aL = a - side * w - up * thick, aR = a + side * w - up * thick;
        const Vec3 bL = b - side * w - up * thick, bR = b + side * w - up * thick;
        if (ridge) {
            quad(m, aL, a, b, bL, up - side);
            quad(m, a, aR, bR, b, up + side);
            return;
        }
        const Vec3 t = side * w * 0.35f;
        quad(m, a - t, a + t, b + t, b - t, up);
        quad(m, aL, a - t, b - t, bL, up - side);
        quad(m, a + t, aR, bR, b + t, up + side);
    };
    switch (d.style) {
        case Style::Spokes:
        case Style::DeepDish:
            for (int i = 0; i < d.spokes; ++i) spoke(2 * kPi * i / d.spokes, 0.0f, 0.0f, rr * d.width, 0.03f);
            break;
        case Style::Split:
            for (int i = 0; i < d.spokes; ++i)
                for (float s : {-1.0f, 1.0f})
                    spoke(2 * kPi * i / d.spokes, s * rr * 0.07f, s * rr * 0.028f, rr * d.width, 0.03f);
            break;
        case Style::Mesh:
            for (int i = 0; i < d.spokes; ++i)
                for (float s : {-1.0f, 1.0f})
                    spoke(2 * kPi * (i + 0.5f * (s > 0)) / d.spokes, s * rr * 0.28f, s * rr * 0.11f, rr * d.width, 0.022f);
            break;
        case Style::Turbine:
            for (int i = 0; i < d.spokes; ++i) spoke(2 * kPi * i / d.spokes, rr * 0.18f, -rr * 0.1f, rr * d.width, 0.025f);
            break;
        case Style::Steel: {
            // A pressed disc with a raised ring, its slots the gaps between wide flat spokes.
            turn(m, {{rr * 0.62f, face - 0.03f}, {rr * 0.5f, face - 0.005f}, {hubR * 0.9f, face - 0.005f}}, kRimSides);
            for (int i = 0; i < d.spokes; ++i) {
                const float a0 = 2 * kPi * (i + 0.18f) / d.spokes, a1 = 2 * kPi * (i + 0.82f) / d.spokes;
                quad(m, around(face - 0.03f, rr * 0.6f, a0), around(face - 0.03f, rr * 0.6f, a1), around(inner, rOut, a1),
                     around(inner, rOut, a0), {1, 0, 0});
            }
            break;
        }
        case Style::Dish:
        case Style::Hubcap: {
            // Closed: a dished face round the hub; a hubcap domed over it, with a ring of vents.
            if (d.style == Style::Dish) {
                turn(m, {{rOut, inner}, {rr * 0.6f, face - 0.01f, true}, {hubR * 0.9f, face + 0.01f}}, kRimSides);
                break;
            }
            turn(m, {{rOut, inner}, {rr * 0.82f, face + 0.005f}, {rr * 0.4f, face + 0.018f, true}, {0.0f, face + 0.026f}},
                 kRimSides);
            for (int i = 0; i < 8; ++i) stud(m, face + 0.008f, rr * 0.64f, 2 * kPi * i / 8, rr * 0.09f, 0.014f);
            return m;
        }
    }
    // The hub and its nuts.
    turn(m, {{hubR, face - 0.02f}, {hubR, face + 0.012f}, {0.0f, face + 0.022f}}, kHubSides);
    const int nuts = d.spokes == 4 || d.spokes == 8 ? 4 : 5;
    for (int i = 0; i < nuts; ++i) stud(m, face + 0.016f, hubR * 0.62f, 2 * kPi * (i + 0.5f) / nuts, 0.008f, 0.012f);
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
        return numbersAfter(name, v, 3) ? rim(kDesigns[std::clamp(static_cast<int>(v[0]), 0, 13)], v[1], v[2]) : MeshData{};
    });
}

}  // namespace av::models
