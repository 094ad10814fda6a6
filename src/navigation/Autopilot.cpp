/*
 * Turns the GPS route into throttle and steering for one car, a frame at a time. start() has to
 * find a guiding GPS first; after that each steer() picks a point to aim at, turns the heading
 * error into a steering value and chooses a speed, or goes on backing off if the car was stuck.
 * The car and the GPS are held through Refs and looked up again at each use, so either may vanish
 * between frames.
 */
#include "navigation/Autopilot.hpp"

#include <algorithm>
#include <cmath>
#include <sstream>

#include "navigation/GPS.hpp"
#include "platform/app/Engine.hpp"
#include "platform/scene/GameObject.hpp"
#include "platform/vehicle/CarController.hpp"

namespace av {

namespace {

// Waypoints closer than this are as good as reached: aim for the next.
constexpr float kReachedMetres = 7.0f;
constexpr float kCruiseKmh = 45.0f;
constexpr float kTurnKmh = 18.0f;
constexpr float kStuckSeconds = 1.5f;
constexpr float kBackOffSeconds = 1.2f;

Vec3 flat(Vec3 v) {
    v.y = 0.0f;
    return v;
}

// Signed angle in degrees from the car's heading to the direction, positive to the right.
float headingError(const Vec3& forward, const Vec3& direction) {
    // Height is dropped, so a slope does not count as a turn. Forward +z with the aim at +x gives
    // atan2(1, 0), 90 degrees to the right; a vector of almost no length gives 0.
    const Vec3 f = flat(forward), d = flat(direction);
    if (glm::length(f) < 1e-4f || glm::length(d) < 1e-4f) return 0.0f;
    return glm::degrees(std::atan2(glm::cross(f, d).y, glm::dot(f, d)));
}

}  // namespace

Autopilot::Autopilot(Engine& engine, CarController& car) : engine_(engine), car_(&car) {}

Autopilot::~Autopilot() { stop(); }

bool Autopilot::start(std::string& why) {
    GPS* gps = engine_.world().findFirstComponent<GPS>();
    if (!gps) return why = "no active GPS in the scene", false;
    if (!gps->guiding()) return why = "GPS guidance is off", false;
    gps_ = Ref<GPS>(gps);
    return true;
}

bool Autopilot::steer() {
    GPS* gps = gps_.tryGet();
    CarController* car = car_.tryGet();
    if (!gps || !car || !gps->guiding()) return false;
    const Transform& t = car->transform();
    const Vec3 here = t.position();

    // The first waypoint of the route not yet within reach, else the destination itself.
    const auto& route = gps->route();
    bool found = false;
    for (size_t i = 0; i < route.size() && !found; ++i) {
        const Vec3 p = gps->search().posicao(route[i]);
        // The last waypoint is taken even when it is within reach, so a route that is not empty
        // always yields an aim.
        if (glm::length(flat(p - here)) > kReachedMetres || i + 1 == route.size()) {
            aim_ = p;
            found = true;
        }
    }
    if (GameObject* destination = gps->destination(); destination && route.size() < 2) aim_ = destination->transform().position();
    else if (!found && destination) aim_ = destination->transform().position();

    const float dt = engine_.time().deltaTime;
    const float error = headingError(t.forward(), aim_ - here);
    const float speed = car->speedKmh();
    // An error of 15 degrees with a maximum angle of 30 gives 0.5. The floor of 1 keeps the
    // divisor away from zero.
    float steering = std::clamp(error / std::max(car->maxSteerAngle, 1.0f), -1.0f, 1.0f);

    // This branch returns before the stuck timer, so time spent reversing does not count as being
    // stuck.
    if (reverseTime_ > 0.0f) {
        // Backing off: the wheels turned the other way swing the nose toward the aim.
        reverseTime_ -= dt;
        car->hold(-0.6f, -steering);
        return true;
    }
    const float wanted = std::abs(error) > 35.0f ? kTurnKmh : kCruiseKmh;
    // Throttle eases off over the last 10 km/h: 40 against a wanted 45 gives 0.5, and 60 is
    // clamped to -1.
    float throttle = std::clamp((wanted - speed) / 10.0f, -1.0f, 1.0f);
    if (throttle > 0.0f && speed < 2.0f) {
        stuckTime_ += dt;
        if (stuckTime_ > kStuckSeconds) {
            stuckTime_ = 0.0f;
            reverseTime_ = kBackOffSeconds;
        }
    } else {
        // A single frame at 2 km/h or more, or without positive throttle, starts the 1.5 s count
        // over.
        stuckTime_ = 0.0f;
    }
    car->hold(throttle, steering);
    return true;
}

void Autopilot::stop() {
    if (CarController* car = car_.tryGet()) car->release();
}

std::string Autopilot::progress() const {
    std::ostringstream out;
    const GPS* gps = gps_.tryGet();
    const CarController* car = car_.tryGet();
    out << "route " << (gps ? gps->route().size() : 0) << " waypoints";
    if (gps && car && gps->destination())
        out << ", " << std::lround(glm::length(gps->destination()->transform().position() - car->transform().position()))
            << " m to the destination";
    return out.str();
}

}  // namespace av
