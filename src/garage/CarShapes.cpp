#include "garage/CarShapes.hpp"

#include <algorithm>
#include <cmath>
#include <functional>

#include <glm/gtc/constants.hpp>
#include <glm/gtc/matrix_transform.hpp>

#include "platform/render/ModelLibrary.hpp"
#include "garage/CarCatalogue.hpp"
#include "platform/render/models/ShapeTools.hpp"

namespace av::models {

namespace {


struct Frame {
    float halfWidth, halfLength, bottom, top;  // the body, about its centre
    float centreY;                             // the body's centre above the ground
    float cabinFront, cabinBack;               // car space z
};

Frame frameOf(const CarBodyType& t) {
    return {t.body.x * 0.5f, t.body.z * 0.5f, -t.body.y * 0.5f, t.body.y * 0.5f, t.bodyHeight,
            t.cabinPosition.z + t.cabin.z * 0.5f, t.cabinPosition.z - t.cabin.z * 0.5f};
}

// An arch cut up into the profile's bottom edge, run from back to front.
void arch(std::vector<Vec2>& p, const Frame& f, float axle) {
    const float cy = kAxleHeight - f.centreY;
    const float r = std::min(kArchRadius, f.top - 0.1f - cy);
    if (r <= 0.0f || cy - r >= f.bottom) return;
    const float a0 = std::asin(std::clamp((f.bottom - cy) / r, -1.0f, 1.0f));
    const int steps = 8;
    for (int i = 0; i <= steps; ++i) {
        const float a = (kPi - a0) + (2.0f * a0 - kPi) * i / steps;
        p.push_back({axle + r * std::cos(a), cy + r * std::sin(a)});
    }
}

// The side profile of the painted body: bumpers' faces, the bonnet dropping to the nose, the
// belt line, the tail, and the arches cut from below.
std::vector<Vec2> shellProfile(const Frame& f, float height) {
    const float L = f.halfLength, b = f.bottom, t = f.top, H = height;
    std::vector<Vec2> p;
    arch(p, f, kRearAxle);
    arch(p, f, kFrontAxle);
    // The bottom's ends stay outside the arches, however short the overhang.
    const float rearEnd = p.empty() ? -L + 0.16f : std::min(-L + 0.16f, p.front().x - 0.02f);
    const float frontEnd = p.empty() ? L - 0.16f : std::max(L - 0.16f, p.back().x + 0.02f);
    p.insert(p.begin(), {rearEnd, b});
    p.push_back({frontEnd, b});
    if (frontEnd < L - 0.03f) p.push_back({L - 0.02f, b + 0.14f * H});
    p.push_back({L, b + 0.55f * H});
    p.push_back({L - 0.05f, t - 0.14f * H});
    p.push_back({L - 0.18f, t - 0.06f * H});
    p.push_back({std::min(L - 0.5f, f.cabinFront + 0.6f), t - 0.015f});
    p.push_back({f.cabinFront, t});
    p.push_back({-L + 0.16f, t});
    p.push_back({-L + 0.03f, t - 0.12f * H});
    p.push_back({-L, b + 0.45f * H});
    if (rearEnd > -L + 0.05f) p.push_back({-L + 0.04f, b + 0.12f * H});
    return p;
}

MeshData shell(const CarBodyType& t) {
    const Frame f = frameOf(t);
    MeshData m;
    extrude(m, shellProfile(f, t.body.y), f.halfWidth, 0.06f);
    if (t.bed) {
        // A pickup's bed: sides and a tailgate standing on the deck behind the cabin.
        const float front = f.cabinBack - 0.02f, back = -f.halfLength + 0.04f, h = 0.2f;
        for (float side : {-1.0f, 1.0f})
            bevelBox(m, {side * (f.halfWidth - 0.05f), f.top + h * 0.5f, (front + back) * 0.5f}, {0.1f, h, front - back}, 0.03f);
        bevelBox(m, {0, f.top + h * 0.5f, back + 0.05f}, {f.halfWidth * 2.0f - 0.04f, h, 0.1f}, 0.03f);
    }
    return m;
}

MeshData trim(const CarBodyType& t) {
    const Frame f = frameOf(t);
    const float L = f.halfLength, W = f.halfWidth, b = f.bottom, H = t.body.y;
    MeshData m;
    // Bumpers wrapping the corners, below the lamps.
    const float bumper = std::max(0.12f, 0.26f * H);
    bevelBox(m, {0, b + 0.05f + bumper * 0.5f, L - 0.02f}, {W * 2.0f + 0.04f, bumper, 0.16f}, 0.05f);
    bevelBox(m, {0, b + 0.05f + bumper * 0.5f, -L + 0.02f}, {W * 2.0f + 0.04f, bumper, 0.16f}, 0.05f);
    // The grille's dark mouth between the lamps.
    bevelBox(m, {0, b + 0.05f + bumper + 0.12f * H, L - 0.005f}, {W * 0.9f, 0.2f * H, 0.05f}, 0.02f);
    // Sills between the arches.
    const float sillFront = kFrontAxle - kArchRadius - 0.02f, sillBack = kRearAxle + kArchRadius + 0.02f;
    for (float side : {-1.0f, 1.0f}) {
        bevelBox(m, {side * (W + 0.005f), b + 0.05f, (sillFront + sillBack) * 0.5f}, {0.05f, 0.1f, sillFront - sillBack},
                 0.02f);
        // The mirror on a stalk at the windscreen's foot.
        const float z = f.cabinFront - 0.25f;
        bevelBox(m, {side * (W + 0.1f), f.top + 0.12f, z}, {0.16f, 0.11f, 0.08f}, 0.025f);
        bevelBox(m, {side * (W - 0.02f), f.top + 0.06f, z + 0.02f}, {0.16f, 0.05f, 0.05f}, 0.015f);
    }
    return m;
}

// Lamps: rounded blocks at the body's corners, a little above its middle.
MeshData lenses(const CarBodyType& t, bool front) {
    const Frame f = frameOf(t);
    const float y = t.body.y * 0.2f, z = front ? f.halfLength - 0.02f : -f.halfLength + 0.02f;
    MeshData m;
    for (float side : {-1.0f, 1.0f})
        bevelBox(m, {side * (f.halfWidth - 0.3f), y, z}, {front ? 0.4f : 0.36f, front ? 0.15f : 0.13f, 0.06f}, 0.03f);
    return m;
}

// The greenhouse: a leaning trapezoid, drawn in a little at the top.
std::vector<Vec2> cabinProfile(const CarBodyType& t, float grow) {
    const float h = t.cabin.y * 0.5f + grow, l = t.cabin.z * 0.5f + grow;
    const float front = std::min(t.glassLean.x, l), back = std::min(t.glassLean.y, l);
    return {{-l, -h}, {l, -h}, {l - front, h}, {-l + back, h}};
}

// How far the cabin's sides lean in at the roof.
constexpr float kTumble = 0.1f;

MeshData cabinGlass(const CarBodyType& t) {
    MeshData m;
    extrude(m, cabinProfile(t, 0.0f), t.cabin.x * 0.5f, 0.05f, kTumble);
    return m;
}

MeshData cabinFrame(const CarBodyType& t) {
    MeshData m;
    const float h = t.cabin.y * 0.5f, l = t.cabin.z * 0.5f, w = t.cabin.x * 0.5f;
    const float front = std::min(t.glassLean.x, l), back = std::min(t.glassLean.y, l);
    // The roof: a slab over the glass, a little wider.
    const std::vector<Vec2> roof = {{-l + back - 0.02f, h - 0.03f}, {l - front + 0.03f, h - 0.03f},
                                    {l - front - 0.02f, h + 0.04f}, {-l + back + 0.03f, h + 0.04f}};
    extrude(m, roof, w - 0.06f, 0.03f);
    // Pillars along the glass's corners: A at the windscreen, C at the rear window, B between.
    auto pillar = [&](Vec3 a, Vec3 b, float thick) {
        const Vec3 d = b - a;
        bevelBox(m, {0, glm::length(d) * 0.5f, 0}, {thick, glm::length(d) + 0.02f, thick}, 0.015f, alongY(a, d));
    };
    const float topW = w - 0.1f + 0.015f;
    for (float side : {-1.0f, 1.0f}) {
        pillar({side * (w + 0.005f), -h, l}, {side * topW, h, l - front}, 0.08f);
        pillar({side * (w + 0.005f), -h, -l}, {side * topW, h, -l + back}, 0.12f);
        const float bz = (l - front * 0.5f - l + back * 0.5f) * 0.5f - 0.15f;
        pillar({side * (w + 0.005f), -h, bz}, {side * topW, h, bz}, 0.07f);
        // The window line along the cabin's foot.
        bevelBox(m, {side * (w - 0.005f), -h + 0.02f, 0}, {0.04f, 0.05f, l * 2.0f}, 0.015f);
    }
    return m;
}

// The bonnet panel from the windscreen's foot to the nose, hinged at the back.
MeshData bonnet(const CarBodyType& t, float& length) {
    const Frame f = frameOf(t);
    const float H = t.body.y;
    const float noseZ = f.halfLength - 0.2f, noseDrop = 0.07f * H;
    length = std::max(0.3f, noseZ - f.cabinFront);
    const std::vector<Vec2> p = {{-0.02f, -0.02f}, {length, -noseDrop - 0.03f}, {length + 0.02f, -noseDrop + 0.005f},
                                 {0.45f * length, -0.003f}, {0.0f, 0.012f}};
    MeshData m;
    extrude(m, p, f.halfWidth - 0.1f, 0.03f);
    return m;
}

// Made in metres, drawn stretched by `size`: the normals lean the other way.
MeshData toUnit(MeshData m, const Vec3& size) {
    for (MeshVertex& v : m.vertices) {
        v.position /= size;
        v.normal = glm::normalize(v.normal * size);
    }
    return m;
}

// The truck: a ladder frame under a flat-fronted cab.
MeshData truckChassis(const CarBodyType& t) {
    const Frame f = frameOf(t);
    MeshData m;
    const float L = f.halfLength, h = t.body.y;
    for (float side : {-1.0f, 1.0f}) {
        bevelBox(m, {side * (f.halfWidth - 0.25f), 0.0f, 0.0f}, {0.22f, h * 0.8f, L * 2.0f}, 0.04f);
        // Fuel tank and a step under the cab's door.
        ellipsoid(m, {side * (f.halfWidth + 0.02f), -0.05f, 0.6f}, {0.22f, 0.22f, 0.6f}, 6, 10);
    }
    for (int i = 0; i < 5; ++i) bevelBox(m, {0, 0, -L + 0.3f + (2.0f * L - 0.6f) * i / 4}, {f.halfWidth * 2.0f - 0.5f, h * 0.5f, 0.12f}, 0.03f);
    // Bumpers front and back.
    bevelBox(m, {0, -0.05f, L + 0.05f}, {f.halfWidth * 2.0f + 0.3f, h * 0.9f, 0.2f}, 0.06f);
    bevelBox(m, {0, -0.1f, -L}, {f.halfWidth * 2.0f + 0.2f, h * 0.5f, 0.12f}, 0.04f);
    return m;
}

MeshData truckCab(const CarBodyType& t) {
    const float h = t.cabin.y * 0.5f, l = t.cabin.z * 0.5f;
    // Flat front with a slightly raked windscreen, a rounded roof, a straight back.
    const std::vector<Vec2> p = {{-l, -h}, {l, -h}, {l + 0.02f, -h * 0.2f}, {l - 0.12f, h - 0.08f}, {l - 0.3f, h}, {-l + 0.1f, h},
                                 {-l, h - 0.1f}};
    MeshData m;
    extrude(m, p, t.cabin.x * 0.5f, 0.08f, 0.06f);
    // The roof's air deflector.
    const std::vector<Vec2> wind = {{-l + 0.2f, h}, {l - 0.35f, h}, {-l + 0.35f, h + 0.32f}, {-l + 0.2f, h + 0.3f}};
    extrude(m, wind, t.cabin.x * 0.5f - 0.12f, 0.04f);
    return m;
}

MeshData truckTrim(const CarBodyType& t) {
    const float l = t.cabin.z * 0.5f, cz = t.cabinPosition.z, cy = t.cabinPosition.y - t.bodyHeight, w = t.cabin.x * 0.5f;
    MeshData m;
    // The grille across the cab's lower front, mirrors on arms, steps under the doors.
    bevelBox(m, {0, cy - t.cabin.y * 0.25f, cz + l + 0.02f}, {w * 1.3f, t.cabin.y * 0.3f, 0.05f}, 0.02f);
    for (float side : {-1.0f, 1.0f}) {
        bevelBox(m, {side * (w + 0.22f), cy + 0.25f, cz + l - 0.1f}, {0.08f, 0.45f, 0.12f}, 0.02f);
        bevelBox(m, {side * (w + 0.1f), cy + 0.45f, cz + l - 0.1f}, {0.24f, 0.04f, 0.04f}, 0.01f);
        bevelBox(m, {side * (w - 0.05f), cy - t.cabin.y * 0.5f - 0.12f, cz}, {0.3f, 0.06f, 0.5f}, 0.02f);
    }
    return m;
}

MeshData truckGlass(const CarBodyType& t) {
    const float h = t.cabin.y * 0.5f, l = t.cabin.z * 0.5f, w = t.cabin.x * 0.5f;
    MeshData m;
    // Side windows over the doors; the windscreen is the scene's own pane.
    for (float side : {-1.0f, 1.0f})
        bevelBox(m, {side * (w + 0.004f), h * 0.45f, l * 0.35f}, {0.02f, h * 0.75f, l * 1.0f}, 0.01f);
    return m;
}

std::string typeKey(const CarBodyType& t) {
    return withNumbers("", {t.body.x, t.body.y, t.body.z, t.bodyHeight, t.cabin.x, t.cabin.y, t.cabin.z, t.cabinPosition.y,
                            t.cabinPosition.z, t.glassLean.x, t.glassLean.y, t.bed ? 1.0f : 0.0f, t.truck ? 1.0f : 0.0f});
}

std::string made(const std::string& name, const std::function<MeshData()>& make) {
    if (!ModelLibrary::has(name)) ModelLibrary::put(name, make());
    return name;
}

}  // namespace

CarParts carParts(const CarBodyType& t) {
    const std::string key = "carro/" + t.name + typeKey(t);
    CarParts p;
    if (t.truck) {
        // A cab-over: no bonnet, the cab drawn whole, its side windows in glass.
        p.truck = true;
        p.shell = made(key + "/chassi", [&] { return toUnit(truckChassis(t), t.body); });
        p.trim = made(key + "/acabamento", [&] { return truckTrim(t); });
        p.headLenses = made(key + "/farois", [&] { return lenses(t, true); });
        p.tailLenses = made(key + "/lanternas", [&] { return lenses(t, false); });
        p.cabinGlass = made(key + "/cabine", [&] { return toUnit(truckCab(t), t.cabin); });
        p.cabinFrame = made(key + "/vidros", [&] { return truckGlass(t); });
        return p;
    }
    p.shell = made(key + "/corpo", [&] { return toUnit(shell(t), t.body); });
    p.trim = made(key + "/acabamento", [&] { return trim(t); });
    p.headLenses = made(key + "/farois", [&] { return lenses(t, true); });
    p.tailLenses = made(key + "/lanternas", [&] { return lenses(t, false); });
    p.cabinGlass = made(key + "/vidros", [&] { return toUnit(cabinGlass(t), t.cabin); });
    p.cabinFrame = made(key + "/teto", [&] { return cabinFrame(t); });
    float length = 0.0f;
    MeshData lid = bonnet(t, length);
    p.bonnet = made(key + "/capo", [&] { return lid; });
    p.bonnetHinge = {0.0f, t.bodyHeight + t.body.y * 0.5f + 0.004f, t.cabinPosition.z + t.cabin.z * 0.5f};
    return p;
}


std::string doorPanel(float height, float length) {
    return made(withNumbers("carro/porta", {height, length}), [&] {
        MeshData m;
        const float h = height * 0.5f, l = length * 0.5f;
        // Slightly bowed outward, its lower edge tucked in.
        const std::vector<Vec2> p = {{-l, -h + 0.06f}, {-l + 0.05f, -h}, {l - 0.05f, -h}, {l, -h + 0.06f}, {l, h}, {-l, h}};
        extrude(m, p, 0.03f, 0.02f);
        // The handle, a small dark-free bump near the back edge.
        bevelBox(m, {0.035f, h - 0.1f, -l + 0.22f}, {0.03f, 0.04f, 0.16f}, 0.01f);
        return m;
    });
}

float doorHinge(const CarBodyType& t, float length) {
    const float front = t.cabinPosition.z + t.cabin.z * 0.5f + 0.05f;
    const float arches = kFrontAxle - kArchRadius - 0.02f, rearArch = kRearAxle + kArchRadius + 0.02f;
    return std::max(std::min(front, arches), rearArch + length);
}

std::string doorWindow(const CarBodyType& t, DoorWindow& w) {
    const float h = t.cabin.y, front = t.cabinPosition.z + t.cabin.z * 0.5f, back = t.cabinPosition.z - t.cabin.z * 0.5f;
    const float leanFront = std::min(t.glassLean.x, t.cabin.z * 0.5f), leanBack = std::min(t.glassLean.y, t.cabin.z * 0.5f);
    // From a little below the belt, where the door hides it, to just under the roof; the
    // opening lies between the A pillar's line (or the door's front) and the door's back.
    const float bottom = -0.03f, top = h - 0.05f;
    const auto frontAt = [&](float v) { return std::min(w.hinge - 0.04f, front - leanFront * std::max(v, 0.0f) / h - 0.05f); };
    const auto backAt = [&](float v) {
        return std::min(std::max(w.hinge - w.length + 0.05f, back + leanBack * std::max(v, 0.0f) / h + 0.07f), frontAt(v) - 0.05f);
    };
    std::vector<Vec2> p = {{backAt(bottom), bottom}, {frontAt(bottom), bottom}};
    // Where the pillar's line takes over from the door's front edge.
    const float kink = (front - 0.05f - (w.hinge - 0.04f)) * h / std::max(leanFront, 1e-3f);
    if (kink > bottom && kink < top) p.push_back({frontAt(kink), kink});
    p.push_back({frontAt(top), top});
    p.push_back({backAt(top), top});
    const float cabinSide = t.cabin.x * 0.5f - 0.012f;  // just inside the cabin's glass
    w.railX = w.side * cabinSide;
    w.stretch = std::max(top, 0.05f) / std::max(w.travel, 1e-3f);
    return made(withNumbers("carro/vidroPorta" + typeKey(t), {w.side, w.hinge, w.length, w.up, w.travel}), [&] {
        MeshData m;
        extrude(m, p, 0.006f, 0.003f);
        // Leaning in with the cabin's side, then into the pane's own frame on the stretched,
        // turned rail: across stays, up is its z (less the closed slide), back is its y.
        const float shear = -w.side * kTumble / h;
        for (MeshVertex& v : m.vertices) {
            const Vec3 q = v.position;  // x across, y above the belt, z car z
            const Vec3 door{q.x + shear * q.y, q.y, q.z - w.hinge};
            v.position = {door.x, -door.z, door.y / w.stretch - w.up};
            const Vec3 n{v.normal.x, v.normal.y - shear * v.normal.x, v.normal.z};
            v.normal = glm::normalize(Vec3(n.x, -n.z, w.stretch * n.y));
        }
        return m;
    });
}

std::string bootLid(const Vec3& size) {
    return made(withNumbers("carro/tampa", {size.x, size.y, size.z}), [&] {
        MeshData m;
        const float h = size.y, l = size.z;
        // From the hinge (z 0, the top) back: the top falls towards the tail, its edge rounded.
        const float f = l * 0.5f;
        const std::vector<Vec2> p = {{-f, -h * 0.5f},          {f, -h * 0.5f},          {f, h * 0.5f},
                                     {-l * 0.05f, h * 0.42f}, {-f + 0.04f, h * 0.18f}, {-f, h * 0.05f}};
        extrude(m, p, size.x * 0.5f, std::min(0.06f, h * 0.2f));
        return toUnit(std::move(m), size);
    });
}

std::string deckLid(const Vec3& size, float slope) {
    return made(withNumbers("carro/tampaBaixa", {size.x, size.y, size.z, slope}), [&] {
        MeshData m;
        const float h = size.y * 0.5f, l = size.z * 0.5f, s = std::min(slope, size.z * 0.5f);
        // Back (−z) to front: the tail's rounded edge, a slight crown, the front under the glass.
        const std::vector<Vec2> p = {{-l, -h},
                                     {l - s, -h},
                                     {l, h - 0.01f},
                                     {l - 0.06f, h},
                                     {-l + 0.18f, h - 0.012f},
                                     {-l + 0.05f, h - std::min(0.04f, h * 0.4f)},
                                     {-l, h - std::min(0.1f, h * 0.9f)}};
        extrude(m, p, size.x * 0.5f, std::min(0.05f, h * 0.4f));
        return toUnit(std::move(m), size);
    });
}

std::string lampGlow(const Vec3& size) {
    return made(withNumbers("carro/luz", {size.x, size.y, size.z}), [&] {
        MeshData m;
        bevelBox(m, Vec3(0.0f), size, std::min(size.y, size.x) * 0.25f);
        return m;
    });
}

std::string grille(const Vec3& size) {
    return made(withNumbers("carro/grade", {size.x, size.y, size.z}), [&] {
        MeshData m;
        const float w = size.x, h = size.y, d = size.z;
        const float bar = std::min(0.03f, h * 0.12f);
        bevelBox(m, {0, h * 0.5f - bar * 0.5f, 0}, {w, bar, d}, bar * 0.3f);
        bevelBox(m, {0, -h * 0.5f + bar * 0.5f, 0}, {w, bar, d}, bar * 0.3f);
        for (float side : {-1.0f, 1.0f}) bevelBox(m, {side * (w * 0.5f - bar * 0.5f), 0, 0}, {bar, h, d}, bar * 0.3f);
        const int slats = std::max(2, static_cast<int>(h / 0.06f));
        for (int i = 1; i < slats; ++i)
            bevelBox(m, {0, -h * 0.5f + h * i / slats, 0}, {w - bar, bar * 0.6f, d * 0.8f}, bar * 0.2f);
        return m;
    });
}

}  // namespace av::models
