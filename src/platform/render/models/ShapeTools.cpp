/*
 * Builds solid meshes from profiles and a few sizes, and turns lists of numbers into model names
 * and back. extrude, lathe and ellipsoid each fill a local mesh in their own axes and hand it to
 * append, where the `place` matrix is applied to positions, normals and winding. bevelBox is an
 * extrude of an eight-cornered profile and limb a lathe of a rounded one, so a change to those two
 * workers reaches them as well. Outward normals come from the direction a profile runs in, so the
 * order of its points matters.
 */
#include "platform/render/models/ShapeTools.hpp"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>

#include <glm/gtc/constants.hpp>
#include <glm/gtc/matrix_inverse.hpp>
#include <glm/gtc/matrix_transform.hpp>

namespace av::models {

namespace {

// Adds a flat polygon (points in order around it) facing `normal`, by ear clipping: the
// profiles have notches (wheel arches), so a fan would not do.
void flatPolygon(MeshData& m, const std::vector<Vec3>& points, const std::vector<Vec2>& flat, const Vec3& normal,
                 float uScale) {
    const size_t n = points.size();
    if (n < 3) return;
    std::vector<uint32_t> ids(n);
    for (size_t i = 0; i < n; ++i) ids[i] = m.addVertex(points[i], normal, flat[i] * uScale);
    // Signed area: positive when counter-clockwise.
    float area = 0.0f;
    for (size_t i = 0; i < n; ++i) area += flat[i].x * flat[(i + 1) % n].y - flat[(i + 1) % n].x * flat[i].y;
    // The corner tests below are multiplied by this sign, so a profile running either way round is
    // clipped alike: a clockwise square has a negative area, and its negative cross products turn
    // positive again.
    const float turn = area >= 0.0f ? 1.0f : -1.0f;
    std::vector<size_t> left(n);
    for (size_t i = 0; i < n; ++i) left[i] = i;
    auto cross = [](Vec2 a, Vec2 b, Vec2 c) { return (b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x); };
    size_t guard = 0;
    while (left.size() > 3 && guard++ < n * n) {
        bool clipped = false;
        for (size_t k = 0; k < left.size(); ++k) {
            const size_t ia = left[(k + left.size() - 1) % left.size()], ib = left[k], ic = left[(k + 1) % left.size()];
            const Vec2 a = flat[ia], b = flat[ib], c = flat[ic];
            if (cross(a, b, c) * turn <= 1e-9f) continue;  // a reflex corner is no ear
            bool inside = false;
            for (size_t j : left) {
                if (j == ia || j == ib || j == ic) continue;
                const Vec2 p = flat[j];
                // Strictly inside on all three sides: a corner lying on the ear's edge does not
                // block the ear.
                if (cross(a, b, p) * turn > 0.0f && cross(b, c, p) * turn > 0.0f && cross(c, a, p) * turn > 0.0f) {
                    inside = true;
                    break;
                }
            }
            if (inside) continue;
            m.addTriangle(ids[ia], ids[ib], ids[ic]);
            left.erase(left.begin() + static_cast<long>(k));
            clipped = true;
            break;
        }
        // Each pass takes off one corner or ends the loop here. An outline that crosses itself may
        // offer no ear, and what is left of it then stays unfilled.
        if (!clipped) break;
    }
    if (left.size() == 3) m.addTriangle(ids[left[0]], ids[left[1]], ids[left[2]]);
}

void flatQuad(MeshData& m, const Vec3& a, const Vec3& b, const Vec3& c, const Vec3& d, const Vec3& outward, Vec2 uv0,
              Vec2 uv1) {
    Vec3 n = glm::cross(b - a, d - a);
    // When a coincides with b or d the first cross product is zero, so the normal comes from the
    // triangle b, c, d instead; if that has no area either, the quad is left out.
    if (glm::dot(n, n) < 1e-14f) n = glm::cross(c - b, d - b);
    if (glm::dot(n, n) < 1e-14f) return;
    n = glm::normalize(n);
    if (glm::dot(n, outward) < 0.0f) n = -n;
    const uint32_t ia = m.addVertex(a, n, uv0), ib = m.addVertex(b, n, {uv1.x, uv0.y}), ic = m.addVertex(c, n, uv1),
                   id = m.addVertex(d, n, {uv0.x, uv1.y});
    m.addTriangle(ia, ib, ic);
    m.addTriangle(ia, ic, id);
}

// The profile moved in by `by` along each corner's bisector (outward normals on the right).
std::vector<Vec2> inset(const std::vector<Vec2>& p, float by) {
    const size_t n = p.size();
    std::vector<Vec2> out(n);
    for (size_t i = 0; i < n; ++i) {
        const Vec2 prev = p[(i + n - 1) % n], cur = p[i], next = p[(i + 1) % n];
        auto normalOf = [](Vec2 d) {
            const float l = glm::length(d);
            return l > 1e-6f ? Vec2(d.y, -d.x) / l : Vec2(0.0f);
        };
        const Vec2 n0 = normalOf(cur - prev), n1 = normalOf(next - cur);
        Vec2 bis = n0 + n1;
        const float l = glm::length(bis);
        // Edges that double back have opposite normals and no bisector, so the corner moves along
        // the next edge's normal alone.
        if (l < 1e-5f) {
            out[i] = cur - n1 * by;
            continue;
        }
        bis /= l;
        // Dividing by the cosine of the half angle makes the edges themselves move by `by`: at a
        // square corner c is 0.707, so 0.02 becomes 0.028 along the bisector, which is 0.02 on
        // each axis. The floor of 0.35 keeps a sharp corner from shooting off, to about 2.86 times
        // `by` at most.
        const float c = std::max(0.35f, glm::dot(bis, n1));
        out[i] = cur - bis * (by / c);
    }
    return out;
}

Vec3 at(const Mat4& place, const Vec3& p) { return Vec3(place * Vec4(p, 1.0f)); }

}  // namespace

// `src` must be another mesh than `m`, which grows while `src` is read. Normals go through the
// inverse transpose to stay square to the surface under uneven scaling, so `place` must be
// invertible: no axis scaled to 0.
void append(MeshData& m, const MeshData& src, const Mat4& place) {
    const glm::mat3 normals = glm::inverseTranspose(glm::mat3(place));
    const bool mirrored = glm::determinant(glm::mat3(place)) < 0.0f;
    // Taken before the vertices go in, so that the copied indices point past those already in `m`.
    const auto base = static_cast<uint32_t>(m.vertices.size());
    for (const MeshVertex& v : src.vertices)
        m.vertices.push_back({at(place, v.position), glm::normalize(normals * v.normal), v.uv});
    for (size_t i = 0; i + 2 < src.indices.size(); i += 3) {
        const uint32_t a = base + src.indices[i], b = base + src.indices[i + 1], c = base + src.indices[i + 2];
        // A mirroring matrix turns the triangles' winding round; swapping two corners turns it
        // back.
        if (mirrored) m.indices.insert(m.indices.end(), {a, c, b});
        else m.indices.insert(m.indices.end(), {a, b, c});
    }
}

// Three strips run round the profile (left chamfer, broad side, right chamfer), and two end faces
// cut from the inset profile close it. Fewer than three points add nothing.
void extrude(MeshData& out, const std::vector<Vec2>& profile, float halfWidth, float bevel, float tumble,
             const Mat4& place) {
    const size_t n = profile.size();
    if (n < 3) return;
    MeshData m;
    float yMin = profile[0].y, yMax = profile[0].y;
    for (const Vec2& p : profile) yMin = std::min(yMin, p.y), yMax = std::max(yMax, p.y);
    // The height the tumble is spread over, kept above zero because `width` divides by it. With a
    // tumble of 0.1, a point at yMin keeps its width, one halfway up loses 0.05 and one at yMax
    // 0.1.
    const float span = std::max(yMax - yMin, 1e-4f);
    const std::vector<Vec2> small = inset(profile, bevel);
    // Four rings across x: the outer face (inset), the full profile twice, the other face.
    auto width = [&](float y, float w) { return w - tumble * (y - yMin) / span; };
    auto ring = [&](const std::vector<Vec2>& p, float side, float w) {
        std::vector<Vec3> r(n);
        for (size_t i = 0; i < n; ++i) r[i] = {side * width(p[i].y, w), p[i].y, p[i].x};
        return r;
    };
    const float inner = std::max(0.0f, halfWidth - bevel);
    const std::vector<Vec3> rings[4] = {ring(small, -1.0f, halfWidth), ring(profile, -1.0f, inner),
                                        ring(profile, 1.0f, inner), ring(small, 1.0f, halfWidth)};
    const float hints[4] = {-1.0f, 0.0f, 1.0f};
    float along = 0.0f;
    for (size_t i = 0; i < n; ++i) {
        const size_t j = (i + 1) % n;
        const Vec2 d = profile[j] - profile[i];
        const float len = glm::length(d);
        if (len < 1e-6f) continue;
        const Vec2 side2 = Vec2(d.y, -d.x) / len;  // (z, y) outward
        for (int k = 0; k < 3; ++k) {
            // Only a hint for the side the normal belongs on: each chamfer leans towards its own x
            // side, the middle strip towards neither.
            const Vec3 outward = Vec3(hints[k] * 0.7f, side2.y, side2.x);
            flatQuad(m, rings[k][i], rings[k + 1][i], rings[k + 1][j], rings[k][j], outward, {along, 0.0f},
                     {along + len, 1.0f});
        }
        along += len;
    }
    std::vector<Vec3> left(n), right(n);
    std::vector<Vec2> flat(n);
    for (size_t i = 0; i < n; ++i) {
        left[i] = rings[0][i];
        right[i] = rings[3][i];
        flat[i] = {small[i].x, small[i].y};
    }
    flatPolygon(m, left, flat, {-1, 0, 0}, 1.0f);
    flatPolygon(m, right, flat, {1, 0, 0}, 1.0f);
    append(out, m, place);
}

void bevelBox(MeshData& m, const Vec3& centre, const Vec3& size, float bevel, const Mat4& place) {
    const Vec3 h = glm::abs(size) * 0.5f;
    // The corner cut stays below the half height and half depth, so the straight sides keep some
    // length: for a height of 0.1, a bevel of 0.06 is held to 0.045.
    const float b = std::min({bevel, h.y * 0.9f, h.z * 0.9f});
    const std::vector<Vec2> profile = {{-h.z + b, -h.y}, {h.z - b, -h.y}, {h.z, -h.y + b}, {h.z, h.y - b},
                                       {h.z - b, h.y},   {-h.z + b, h.y}, {-h.z, h.y - b}, {-h.z, -h.y + b}};
    extrude(m, profile, h.x, std::min(bevel, h.x * 0.9f), 0.0f, place * glm::translate(Mat4(1.0f), centre));
}

// Each profile segment gets two rings of its own sharing one slope, so the profile's corners stay
// crisp while the surface is smooth around the axis. Running a profile the other way turns its
// faces over, as the inside of a tube needs.
void lathe(MeshData& out, const std::vector<Vec2>& profile, int segments, const Mat4& place, float startAngle) {
    MeshData m;
    const size_t n = profile.size();
    float total = 0.0f;
    for (size_t i = 1; i < n; ++i) total += glm::distance(profile[i - 1], profile[i]);
    float along = 0.0f;
    for (size_t i = 0; i + 1 < n; ++i) {
        const Vec2 a = profile[i], b = profile[i + 1];
        const Vec2 d = b - a;
        const float len = glm::length(d);
        if (len < 1e-6f) continue;
        const Vec2 n2 = Vec2(d.y, -d.x) / len;  // (r, h) outward
        const float v0 = total > 0 ? along / total : 0.0f, v1 = total > 0 ? (along + len) / total : 1.0f;
        along += len;
        const auto first = static_cast<uint32_t>(m.vertices.size());
        // One column more than `segments`: the last lies on the first but carries u = 1, so the
        // texture does not run backwards across the seam.
        for (int s = 0; s <= segments; ++s) {
            const float phi = startAngle + 2.0f * kPi * s / segments;
            const float c = std::cos(phi), sn = std::sin(phi);
            const Vec3 normal{n2.x * c, n2.y, n2.x * sn};
            const float u = static_cast<float>(s) / segments;
            m.addVertex({a.x * c, a.y, a.x * sn}, normal, {u, v0});
            m.addVertex({b.x * c, b.y, b.x * sn}, normal, {u, v1});
        }
        for (int s = 0; s < segments; ++s) {
            const uint32_t i0 = first + 2 * s, i1 = i0 + 1, i2 = i0 + 2, i3 = i0 + 3;
            m.addTriangle(i0, i1, i2);
            m.addTriangle(i2, i1, i3);
        }
    }
    append(out, m, place);
}

void ellipsoid(MeshData& out, const Vec3& centre, const Vec3& radii, int stacks, int slices, const Mat4& place) {
    MeshData m;
    for (int i = 0; i <= stacks; ++i) {
        const float theta = kPi * i / stacks;
        for (int j = 0; j <= slices; ++j) {
            const float phi = 2.0f * kPi * j / slices;
            const Vec3 u{std::sin(theta) * std::sin(phi), std::cos(theta), std::sin(theta) * std::cos(phi)};
            // Dividing by the radii keeps the normal square to a stretched ball, so no radius may
            // be 0.
            m.addVertex(centre + u * radii, glm::normalize(u / radii),
                        {static_cast<float>(j) / slices, static_cast<float>(i) / stacks});
        }
    }
    for (int i = 0; i < stacks; ++i)
        for (int j = 0; j < slices; ++j) {
            const uint32_t a = i * (slices + 1) + j, b = a + 1, c = a + slices + 1, d = c + 1;
            m.addTriangle(a, c, b);
            m.addTriangle(b, c, d);
        }
    append(out, m, place);
}

// The direction must not be zero, and its length is dropped. The helper axis changes near z, where
// its cross product with y would shrink to nothing. Straight up gives no rotation.
Mat4 alongY(const Vec3& origin, const Vec3& direction) {
    const Vec3 y = glm::normalize(direction);
    const Vec3 helper = std::fabs(y.z) < 0.9f ? Vec3(0, 0, 1) : Vec3(1, 0, 0);
    const Vec3 x = glm::normalize(glm::cross(y, helper));
    const Vec3 z = glm::cross(x, y);
    Mat4 r(1.0f);
    r[0] = Vec4(x, 0.0f);
    r[1] = Vec4(y, 0.0f);
    r[2] = Vec4(z, 0.0f);
    r[3] = Vec4(origin, 1.0f);
    return r;
}

// Ends that nearly coincide add nothing, which also keeps alongY from normalizing a zero vector.
// The domes reach past a and b: with ra 0.1, rb 0.05 and a distance of 1, the profile runs from
// -0.1 to 1.05.
void limb(MeshData& m, const Vec3& a, const Vec3& b, float ra, float rb, int segments, const Mat4& place) {
    const float len = glm::distance(a, b);
    if (len < 1e-5f) return;
    // Up the limb: a half dome of ra below 0, the taper, a half dome of rb above len.
    std::vector<Vec2> profile;
    const int dome = 3;
    for (int i = 0; i <= dome; ++i) {
        const float t = kPi * 0.5f * i / dome;
        profile.push_back({ra * std::sin(t), -ra * std::cos(t)});
    }
    for (int i = 0; i <= dome; ++i) {
        const float t = kPi * 0.5f * i / dome;
        profile.push_back({rb * std::cos(t), len + rb * std::sin(t)});
    }
    lathe(m, profile, segments, place * alongY(a, b - a));
}

// More numbers than `count` are accepted and kept, so a caller can offer optional ones. After a
// failure `out` may still hold the numbers read before it.
bool numbersAfter(std::string_view name, std::vector<float>& out, size_t count) {
    out.clear();
    const size_t colon = name.find(':');
    if (colon == std::string_view::npos) return count == 0;
    std::string_view rest = name.substr(colon + 1);
    while (!rest.empty()) {
        float v = 0.0f;
        const auto [end, ec] = std::from_chars(rest.data(), rest.data() + rest.size(), v);
        if (ec != std::errc()) return false;
        out.push_back(v);
        rest = rest.substr(static_cast<size_t>(end - rest.data()));
        // A comma at the very end passes, as nothing is left to read; any other character after a
        // number fails the whole name.
        if (!rest.empty() && rest.front() == ',') rest.remove_prefix(1);
        else if (!rest.empty()) return false;
    }
    return out.size() >= count;
}

// The prefix comes without its colon. Values are rounded to three decimals, so 0.0354 becomes
// 0.035 and sizes closer than that can share a name.
std::string withNumbers(std::string_view prefix, const std::vector<float>& values) {
    std::string s(prefix);
    s += ':';
    char buffer[32];
    for (size_t i = 0; i < values.size(); ++i) {
        std::snprintf(buffer, sizeof buffer, "%s%.3f", i ? "," : "", static_cast<double>(values[i]));
        s += buffer;
    }
    return s;
}

}  // namespace av::models
