// Play-script commands for driving along the GPS route:
//   move NAME X Y Z [HEADING]         puts the object at that position of the scene file's frame
//                                     (world shifts allowed for), turned HEADING degrees about Y
//                                     when given (runs no frame)
//   follow-route NAME SPEED SECONDS   drives the object along the GPS route at SPEED m/s,
//                                     one frame at a time, for up to SECONDS; it heads for the
//                                     route's waypoints in turn, then for the destination, and
//                                     stops early when guidance switches off
//   print gps                         writes "gps = on|off, route N: a b c, routes found K"
//   expect gps on | off
//   expect gps route OP N             the route's waypoint count
//   expect gps found OP N             searches that replaced the route since the scene started
//                                     (these also spelt "gps print", "gps expect …")
//   autopilot SECONDS [steady METRES] drives the car in use along the GPS route until guidance
//                                     switches off; fails if the time runs out first, and with
//                                     steady when the GPS's distance to go changes by more than
//                                     METRES from one frame to the next
//   mark-origin                       remembers where the floating origin's objects are
//   expect origin shifted | unshifted since the mark: shifted is at least one world shift, with
//                                     every listed object but the origin's own moved by exactly
//                                     the shifts' sum; unshifted is none
//   print origin                      writes "origin: N shifts since the mark, moved by (x, z)"
#include "navigation/NavigationPlayCommands.hpp"

#include <cmath>
#include <set>
#include <sstream>
#include <string>

#include "navigation/Autopilot.hpp"
#include "navigation/GPS.hpp"
#include "navigation/MapAids.hpp"
#include "platform/app/Engine.hpp"
#include "platform/app/WorldShift.hpp"
#include "platform/math/Math.hpp"
#include "platform/play/PlayScript.hpp"
#include "platform/vehicle/CarController.hpp"
#include "platform/vehicle/CarInUse.hpp"

namespace av {

namespace {

double number(const std::string& word) {
    double v = 0;
    parseScriptNumber(word, v);
    return v;
}

// Numbers a position or a speed can be: finite ones.
bool finiteWords(const PlayScript::Line& l, size_t from, std::string& why) {
    for (size_t i = from; i < l.words.size(); ++i)
        if (!numberWord(l, i, why) || !std::isfinite(number(l.words[i])))
            return why = "expected a number, got '" + l.words[i] + "'", false;
    return true;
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
    double v[4] = {0, 0, 0, 0};
    for (size_t i = 2; i < w.size(); ++i) v[i - 2] = number(w[i]);
    GameObject* o = findObject(s, l, w[1]);
    if (!o) return;
    const Vec3 at(static_cast<float>(v[0]), static_cast<float>(v[1]), static_cast<float>(v[2]));
    o->transform().setPosition(at + sceneOrigin(s.engine()));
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
    const double speed = number(w[2]), seconds = number(w[3]);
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
    if (gps.guiding()) out << ", " << std::lround(gps.distanciaRestante()) << " m to go";
    return out.str();
}

void printGps(PlayScript& s, const PlayScript::Line& l) {
    if (GPS* gps = findGps(s, l)) s.out() << describeGps(*gps) << '\n';
}

void expectGps(PlayScript& s, const PlayScript::Line& l) {
    const auto& w = l.words;
    GPS* gps = findGps(s, l);
    if (!gps) return;
    if (w.size() == 3) {
        if (gps->guiding() != (w[2] == "on")) s.fail(l, "expected guidance " + w[2] + ", " + describeGps(*gps));
        return;
    }
    const double actual = w[2] == "route" ? static_cast<double>(gps->route().size()) : gps->routesFound();
    bool holds = false;
    scriptComparison(actual, w[3], number(w[4]), holds);
    if (!holds) s.fail(l, "expected " + w[2] + " " + w[3] + " " + w[4] + ", " + describeGps(*gps));
}

bool checkExpectGps(const PlayScript::Line& l, std::string& why) {
    const auto& w = l.words;
    if (w.size() == 3) return w[2] == "on" || w[2] == "off";
    return w.size() == 5 && (w[2] == "route" || w[2] == "found") && wordsOf(5, {4}, 3)(l, why);
}

// Drives the car in use along the GPS route for at most SECONDS; fails if time runs out.
void cmdAutopilot(PlayScript& s, const PlayScript::Line& l) {
    const double seconds = number(l.words[1]);
    const double steady = l.words.size() == 4 ? number(l.words[3]) : -1.0;
    CarController* car = CarInUse::current(s.engine());
    if (!car) return s.fail(l, "no car in use in this scene");
    std::string why;
    Autopilot pilot(s.engine(), *car);
    const int frames = static_cast<int>(std::lround(seconds / kFrame));
    if (!pilot.start(why)) return s.fail(l, why);
    const Ref<GPS> gps(s.engine().world().findFirstComponent<GPS>());
    float before = gps.valid() ? gps->distanciaRestante() : 0.0f;
    for (int i = 0; i < frames && !s.engine().application().quitRequested(); ++i) {
        if (!pilot.steer()) {
            pilot.stop();
            return;
        }
        s.runFrames(1);
        const float now = gps.valid() ? gps->distanciaRestante() : 0.0f;
        if (steady > 0 && before > 0.0f && now > 0.0f && std::abs(now - before) > steady) {
            pilot.stop();
            std::ostringstream why;
            why << "the GPS's remaining distance went from " << before << " m to " << now << " m in one frame ("
                << pilot.progress() << ")";
            return s.fail(l, why.str());
        }
        before = now;
    }
    const bool arrived = !pilot.steer();
    pilot.stop();
    if (!arrived) s.fail(l, "the route was not driven to its end in " + l.words[1] + " s (" + pilot.progress() + ")");
}

// What the world shifts did since mark-origin.
struct OriginWatch : EngineSystem {
    bool marked = false;
    int shifts = 0;
    Vec3 moved{0.0f};
    Ref<GameObject> own;  // the floating origin's own object, which moves by itself
    std::vector<std::pair<Ref<GameObject>, Vec3>> placed;  // the listed objects where the mark found them

    void objectsShifted(const std::vector<GameObject*>&, const Vec3& delta) override {
        ++shifts;
        moved += delta;
    }
};

std::string describeShifts(const OriginWatch& w) {
    std::ostringstream out;
    out << "origin: " << w.shifts << " shifts since the mark, moved by (" << w.moved.x << ", " << w.moved.z << ")";
    return out.str();
}

void markOrigin(PlayScript& s, const PlayScript::Line& l) {
    FloatingOrigin* origin = s.engine().world().findFirstComponent<FloatingOrigin>();
    if (!origin) return s.fail(l, "no active FloatingOrigin in the scene");
    OriginWatch* watch = s.engine().system<OriginWatch>();
    if (!watch) {
        auto made = std::make_unique<OriginWatch>();
        watch = made.get();
        s.engine().addSystem(std::move(made));
    }
    *watch = OriginWatch();
    watch->marked = true;
    watch->own = origin->gameObject().ref();
    for (const Ref<Transform>& t : origin->objects)
        if (const Transform* o = t.tryGet()) watch->placed.emplace_back(o->gameObject().ref(), o->position());
}

const OriginWatch* marked(PlayScript& s, const PlayScript::Line& l) {
    const OriginWatch* watch = s.engine().system<OriginWatch>();
    if (!watch || !watch->marked) s.fail(l, "no mark-origin before this line");
    return watch && watch->marked ? watch : nullptr;
}

void printOrigin(PlayScript& s, const PlayScript::Line& l) {
    if (const OriginWatch* watch = marked(s, l)) s.out() << describeShifts(*watch) << '\n';
}

void expectOrigin(PlayScript& s, const PlayScript::Line& l) {
    const OriginWatch* watch = marked(s, l);
    if (!watch) return;
    if (l.words[2] == "unshifted") {
        if (watch->shifts != 0) s.fail(l, "expected no shift, " + describeShifts(*watch));
        return;
    }
    if (watch->shifts == 0) return s.fail(l, "expected a shift, " + describeShifts(*watch));
    if (watch->moved.y != 0.0f) return s.fail(l, "a shift moved heights, " + describeShifts(*watch));
    for (const auto& [object, at] : watch->placed) {
        const GameObject* o = object.tryGet();
        if (!o || o == watch->own.tryGet()) continue;
        const Vec3 now = o->transform().position();
        if (glm::length(now - (at + watch->moved)) > 1e-3f) {
            std::ostringstream why;
            why << o->name() << " is at (" << now.x << ", " << now.y << ", " << now.z << "), not moved with the world: "
                << describeShifts(*watch);
            return s.fail(l, why.str());
        }
    }
}

}  // namespace

void registerNavigationPlayCommands(PlayCommands& commands) {
    commands.add({"move", "NAME X Y Z [HEADING]",
                  [](const PlayScript::Line& l, std::string& why) {
                      return (l.words.size() == 5 || l.words.size() == 6) && finiteWords(l, 2, why);
                  },
                  cmdMove});
    commands.add({"follow-route", "NAME SPEED SECONDS",
                  [](const PlayScript::Line& l, std::string& why) {
                      if (l.words.size() != 4 || !finiteWords(l, 2, why)) return false;
                      if (!(number(l.words[2]) > 0)) return why = "expected a speed above 0, got '" + l.words[2] + "'", false;
                      const double seconds = number(l.words[3]);
                      if (!(seconds >= 0) || !fitsInt(std::round(seconds / kFrame)))
                          return why = "expected seconds of 0 or more, got '" + l.words[3] + "'", false;
                      return true;
                  },
                  cmdFollowRoute});
    commands.addSubject("print", {"gps", "", wordsOf(2), printGps});
    commands.addSubject("expect", {"gps", "on|off | expect gps route OP N | expect gps found OP N", checkExpectGps, expectGps});
    commands.addAlias({"gps", "print"}, {"print", "gps"});
    commands.addAlias({"gps", "expect"}, {"expect", "gps"});
    commands.add({"autopilot", "SECONDS [steady METRES]",
                  [](const PlayScript::Line& l, std::string& why) {
                      if (l.words.size() == 4) {
                          if (l.words[2] != "steady" || !numberWord(l, 3, why)) return false;
                          if (!(number(l.words[3]) > 0)) return why = "expected metres above 0, got '" + l.words[3] + "'", false;
                      } else if (!wordsOf(2, {1})(l, why)) {
                          return false;
                      }
                      if (!numberWord(l, 1, why)) return false;
                      const double seconds = number(l.words[1]);
                      if (!(seconds >= 0)) return why = "expected a time of 0 or more seconds", false;
                      if (!fitsInt(std::round(seconds / kFrame))) return why = "number out of range: '" + l.words[1] + "'", false;
                      return true;
                  },
                  cmdAutopilot});
    commands.add({"mark-origin", "", wordsOf(1), markOrigin});
    commands.addSubject("print", {"origin", "", wordsOf(2), printOrigin});
    commands.addSubject("expect", {"origin", "shifted|unshifted",
                                   [](const PlayScript::Line& l, std::string&) {
                                       return l.words.size() == 3 && (l.words[2] == "shifted" || l.words[2] == "unshifted");
                                   },
                                   expectOrigin});
}

}  // namespace av
