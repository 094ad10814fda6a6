// Play-script commands for driving along the GPS route:
//   move NAME X Y Z [HEADING]         puts the object at that world position, turned HEADING
//                                     degrees about Y when given (runs no frame)
//   follow-route NAME SPEED SECONDS   drives the object along the GPS route at SPEED m/s,
//                                     one frame at a time, for up to SECONDS; it heads for the
//                                     route's waypoints in turn, then for the destination, and
//                                     stops early when guidance switches off
//   gps print                         writes "gps = on|off, route N: a b c, routes found K"
//   gps expect on | off
//   gps expect route OP N             the route's waypoint count
//   gps expect found OP N             searches that replaced the route since the scene started
#include <cmath>
#include <set>
#include <sstream>
#include <string>

#include "navigation/Autopilot.hpp"
#include "navigation/GPS.hpp"
#include "platform/app/Engine.hpp"
#include "platform/math/Math.hpp"
#include "platform/play/PlayScript.hpp"
#include "platform/vehicle/CarController.hpp"
#include "platform/vehicle/CarInUse.hpp"

namespace av {

namespace {

constexpr float kFrame = 1.0f / 60.0f;

bool number(const std::string& text, double& value) {
    try {
        size_t used = 0;
        value = std::stod(text, &used);
        return used == text.size() && std::isfinite(value);
    } catch (...) {
        return false;
    }
}

bool holds(double actual, const std::string& op, double expected, bool& known) {
    known = true;
    if (op == "==") return actual == expected;
    if (op == "!=") return actual != expected;
    if (op == "<") return actual < expected;
    if (op == "<=") return actual <= expected;
    if (op == ">") return actual > expected;
    if (op == ">=") return actual >= expected;
    known = false;
    return false;
}

GPS* findGps(PlayScript& s, const PlayScript::Line& l) {
    GPS* gps = s.engine().world().findFirstComponent<GPS>();
    if (!gps) s.fail(l, "no active GPS in the scene");
    return gps;
}

GameObject* findObject(PlayScript& s, const PlayScript::Line& l, const std::string& name) {
    std::string why;
    GameObject* o = s.resolveTarget(name, why);
    if (!o) s.fail(l, why);
    return o;
}

void cmdMove(PlayScript& s, const PlayScript::Line& l) {
    const auto& w = l.words;
    if (w.size() != 5 && w.size() != 6) return s.fail(l, "usage: move NAME X Y Z [HEADING]");
    double v[4] = {0, 0, 0, 0};
    for (size_t i = 2; i < w.size(); ++i)
        if (!number(w[i], v[i - 2])) return s.fail(l, "expected a number, got '" + w[i] + "'");
    GameObject* o = findObject(s, l, w[1]);
    if (!o) return;
    o->transform().setPosition(Vec3(static_cast<float>(v[0]), static_cast<float>(v[1]), static_cast<float>(v[2])));
    if (w.size() == 6) o->transform().setRotation(angleAxis(static_cast<float>(v[3]), kUp));
}

// Steps toward `target` by at most `step`; true when it got there.
bool stepToward(Transform& t, const Vec3& target, float step) {
    const Vec3 from = t.position();
    const Vec3 way = target - from;
    const float length = glm::length(way);
    Vec3 flat = way;
    flat.y = 0.0f;
    if (glm::length(flat) > 1e-4f) t.setRotation(lookRotation(flat));
    if (length <= step) {
        t.setPosition(target);
        return true;
    }
    t.setPosition(from + way * (step / length));
    return false;
}

void cmdFollowRoute(PlayScript& s, const PlayScript::Line& l) {
    const auto& w = l.words;
    if (w.size() != 4) return s.fail(l, "usage: follow-route NAME SPEED SECONDS");
    double speed = 0, seconds = 0;
    if (!number(w[2], speed) || speed <= 0) return s.fail(l, "expected a speed above 0, got '" + w[2] + "'");
    if (!number(w[3], seconds) || !(seconds >= 0) || !fitsInt(std::round(seconds / kFrame)))
        return s.fail(l, "expected seconds of 0 or more, got '" + w[3] + "'");
    GameObject* car = findObject(s, l, w[1]);
    GPS* gps = findGps(s, l);
    if (!car || !gps) return;
    if (!gps->guiding()) return s.fail(l, "GPS guidance is off");

    const Ref<GameObject> carRef = car->ref();
    const Ref<Component> gpsRef(gps);
    const float step = static_cast<float>(speed) * kFrame;
    const long frames = std::lround(seconds / kFrame);
    std::set<int> reached;  // waypoints of the current route already driven over
    int routes = gps->routesFound();
    for (long f = 0; f < frames && !s.quitRequested() && carRef.valid() && gpsRef.valid() && gps->guiding(); ++f) {
        if (gps->routesFound() != routes) {  // a new plan: its waypoints are all ahead
            routes = gps->routesFound();
            reached.clear();
        }
        int next = kNenhumPonto;
        for (int ponto : gps->route())
            if (!reached.count(ponto)) {
                next = ponto;
                break;
            }
        if (next != kNenhumPonto) {
            if (stepToward(car->transform(), gps->search().posicao(next), step)) reached.insert(next);
        } else if (GameObject* destino = gps->destination()) {
            stepToward(car->transform(), destino->transform().position(), step);
        }
        s.runFrames(1);
    }
}

std::string describeGps(const GPS& gps) {
    std::ostringstream out;
    out << "gps = " << (gps.guiding() ? "on" : "off") << ", route " << gps.route().size();
    if (!gps.route().empty()) {
        out << ":";
        for (int ponto : gps.route()) out << ' ' << ponto;
    }
    out << ", routes found " << gps.routesFound();
    return out.str();
}

void cmdGps(PlayScript& s, const PlayScript::Line& l) {
    const auto& w = l.words;
    const char* usage = "usage: gps print | gps expect on | gps expect off | gps expect route OP N | gps expect found OP N";
    if (w.size() == 2 && w[1] == "print") {
        if (GPS* gps = findGps(s, l)) s.out() << describeGps(*gps) << '\n';
        return;
    }
    if (w.size() == 3 && w[1] == "expect" && (w[2] == "on" || w[2] == "off")) {
        GPS* gps = findGps(s, l);
        if (gps && gps->guiding() != (w[2] == "on"))
            s.fail(l, "expected guidance " + w[2] + ", " + describeGps(*gps));
        return;
    }
    if (w.size() == 5 && w[1] == "expect" && (w[2] == "route" || w[2] == "found")) {
        double expected = 0;
        if (!number(w[4], expected)) return s.fail(l, "expected a number, got '" + w[4] + "'");
        GPS* gps = findGps(s, l);
        if (!gps) return;
        const double actual = w[2] == "route" ? static_cast<double>(gps->route().size()) : gps->routesFound();
        bool known = false;
        const bool ok = holds(actual, w[3], expected, known);
        if (!known) return s.fail(l, "unknown comparison '" + w[3] + "'");
        if (!ok) s.fail(l, "expected " + w[2] + " " + w[3] + " " + w[4] + ", " + describeGps(*gps));
        return;
    }
    s.fail(l, usage);
}

// Drives the car in use along the GPS route for at most SECONDS; fails if time runs out.
void cmdAutopilot(PlayScript& s, const PlayScript::Line& l) {
    if (l.words.size() != 2) return s.fail(l, "usage: autopilot SECONDS");
    double seconds = 0;
    if (!number(l.words[1], seconds)) return s.fail(l, "expected a number, got '" + l.words[1] + "'");
    if (seconds < 0) return s.fail(l, "expected a time of 0 or more seconds");
    if (!fitsInt(std::round(seconds * 60.0))) return s.fail(l, "number out of range: '" + l.words.back() + "'");
    CarController* car = CarInUse::current(s.engine());
    if (!car) return s.fail(l, "no car in use in this scene");
    std::string why;
    Autopilot pilot(s.engine(), *car);
    const int frames = static_cast<int>(std::lround(seconds * 60.0));
    if (!pilot.start(why)) return s.fail(l, why);
    for (int i = 0; i < frames && !s.engine().application().quitRequested(); ++i) {
        if (!pilot.steer()) {
            pilot.stop();
            return;
        }
        s.runFrames(1);
    }
    const bool arrived = !pilot.steer();
    pilot.stop();
    if (!arrived) s.fail(l, "the route was not driven to its end in " + l.words[1] + " s (" + pilot.progress() + ")");
}

}  // namespace

void registerNavigationPlayCommands() {
    PlayScript::addCommand("move", cmdMove);
    PlayScript::addCommand("follow-route", cmdFollowRoute);
    PlayScript::addCommand("gps", cmdGps);
    PlayScript::addCommand("autopilot", cmdAutopilot);
}

}  // namespace av
