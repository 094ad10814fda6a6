/*
 * Puts the car back on the street nearest to it. Desvirar walks the GPS waypoints and their
 * neighbour links as flat segments, keeps the closest point on them with that segment's direction,
 * then places and turns the car in one go.
 */
#include "jobs/desvirar.hpp"

#include <cmath>
#include <limits>

#include "navigation/GPS.hpp"
#include "platform/app/Engine.hpp"
#include "platform/schema/ComponentRegistry.hpp"
#include "platform/ui/Notice.hpp"

namespace av {

void desvirar::describe(Schema<desvirar>& s) {
    s.field("player", &desvirar::player);
    s.field("gps", &desvirar::gps);
    s.call("Desvirar", &desvirar::Desvirar);
}

void desvirar::Desvirar() {
    Transform& car = *player;
    const Vec3 at = car.position();
    const auto& points = gps->points;
    float best = std::numeric_limits<float>::max();
    // With no usable segment these defaults stand: the car stays where it is, lifted slightly and
    // facing +Z.
    Vec3 spot = at, along(0.0f, 0.0f, 1.0f);
    for (const auto& p : points)
        for (const std::int32_t n : p.neighbours) {
            if (n < 0 || static_cast<size_t>(n) >= points.size()) continue;
            const Vec3 a(p.position.x, 0.0f, p.position.z);
            const Vec3 b(points[static_cast<size_t>(n)].position.x, 0.0f, points[static_cast<size_t>(n)].position.z);
            const Vec3 ab = b - a;
            const float length2 = glm::dot(ab, ab);
            // Two waypoints at the same spot give no direction, and the division below would be by
            // zero.
            if (length2 < 1e-6f) continue;
            // Clamping keeps the point between the waypoints: for a at x 0, b at x 10 and the car
            // at x 13, 130 / 100 = 1.3 becomes 1, which is b.
            const float t = std::clamp(glm::dot(Vec3(at.x, 0.0f, at.z) - a, ab) / length2, 0.0f, 1.0f);
            const Vec3 c = a + ab * t;
            const float d = glm::distance(c, Vec3(at.x, 0.0f, at.z));
            if (d < best) {
                best = d;
                spot = c;
                along = glm::normalize(ab);
            }
        }
    // The way the car was heading along that street (its flat forward, whatever it lies on).
    Vec3 forward = car.rotation() * Vec3(0.0f, 0.0f, 1.0f);
    forward.y = 0.0f;
    if (glm::dot(forward, along) < 0.0f) along = -along;
    car.setPosition(spot + Vec3(0.0f, 0.3f, 0.0f));
    car.setRotation(lookRotation(along));
    Notice::post(engine(), "Carro de volta à rua");
}

}  // namespace av
