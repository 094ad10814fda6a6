// Play-script commands for driving:
//
//   drive T S SECONDS     hold throttle T and steering S (each -1 ... 1) on the car in use
//   teleport TARGET X Y Z put TARGET at that position of the scene file's frame, world shifts
//                         allowed for (a body there comes to rest)
//   teleport TARGET PLACE put TARGET on the ground at the object PLACE (a marker, a spot)
//   fuel L                set the fuel of the car in use to L litres (kept within its tank)
//   expect fuel OP L      compare the fuel of the car in use, in litres
#include "platform/play/VehicleCommands.hpp"

#include <cmath>
#include <string>

#include "platform/app/Engine.hpp"
#include "platform/app/WorldShift.hpp"
#include "platform/physics/Rigidbody.hpp"
#include "platform/play/PlayScript.hpp"
#include "platform/scene/GameObject.hpp"
#include "platform/vehicle/CarController.hpp"
#include "platform/vehicle/CarInUse.hpp"

namespace av {

namespace {

bool number(PlayScript& s, const PlayScript::Line& l, size_t word, double& value) {
    if (parseScriptNumber(l.words[word], value) && std::isfinite(value)) return true;
    s.fail(l, "expected a number, got '" + l.words[word] + "'");
    return false;
}

CarController* carInUse(PlayScript& s, const PlayScript::Line& l) {
    CarController* car = CarInUse::current(s.engine());
    if (!car) s.fail(l, "no car in use in this scene");
    return car;
}

void cmdDrive(PlayScript& s, const PlayScript::Line& l) {
    double t = 0, steer = 0, seconds = 0;
    if (!number(s, l, 1, t) || !number(s, l, 2, steer) || !number(s, l, 3, seconds)) return;
    if (std::abs(t) > 1.0 || std::abs(steer) > 1.0) return s.fail(l, "throttle and steering run from -1 to 1");
    if (seconds < 0) return s.fail(l, "expected a time of 0 or more seconds");
    if (!fitsInt(std::round(seconds / kFrame))) return s.fail(l, "number out of range: '" + l.words.back() + "'");
    CarController* found = carInUse(s, l);
    if (!found) return;
    Ref<CarController> car(found);
    car->hold(static_cast<float>(t), static_cast<float>(steer));
    s.runFrames(static_cast<int>(std::lround(seconds / kFrame)));
    if (CarController* c = car.tryGet()) c->release();
}

void cmdTeleport(PlayScript& s, const PlayScript::Line& l) {
    std::string why;
    GameObject* o = s.resolveTarget(l.words[1], why);
    if (!o) return s.fail(l, why);
    Vec3 to(0.0f);
    if (l.words.size() == 3) {
        // On the ground at a place's object (a marker's centre floats above the street).
        const GameObject* place = s.resolveTarget(l.words[2], why);
        if (!place) return s.fail(l, why);
        to = place->transform().position();
        to.y = 0.0f;
    } else {
        double x = 0, y = 0, z = 0;
        if (!number(s, l, 2, x) || !number(s, l, 3, y) || !number(s, l, 4, z)) return;
        // In the scene file's frame, wherever world shifts have moved the town.
        to = Vec3(static_cast<float>(x), static_cast<float>(y), static_cast<float>(z)) + sceneOrigin(s.engine());
    }
    if (Rigidbody* rb = o->getComponent<Rigidbody>()) rb->moveTo(to);
    else o->transform().setPosition(to);
}

void cmdFuel(PlayScript& s, const PlayScript::Line& l) {
    double litres = 0;
    if (!number(s, l, 1, litres)) return;
    if (CarController* car = carInUse(s, l)) car->setFuel(static_cast<float>(litres));
}

void expectFuel(PlayScript& s, const PlayScript::Line& l) {
    // Compared as the float the tank holds, so "== 60" means the float 60.
    if (CarController* car = carInUse(s, l)) s.expectNumber(l, "fuel", car->fuelAmount, 2, true);
}

}  // namespace

void registerVehicleCommands(PlayCommands& commands) {
    commands.add({"drive", "T S SECONDS", wordsOf(4, {1, 2, 3}), cmdDrive});
    commands.add({"teleport", "TARGET X Y Z | teleport TARGET PLACE",
                  [](const PlayLine& l, std::string& why) { return l.words.size() == 3 || wordsOf(5, {2, 3, 4})(l, why); },
                  cmdTeleport});
    commands.add({"fuel", "L", wordsOf(2, {1}), cmdFuel});
    commands.addSubject("expect", {"fuel", "OP L", wordsOf(4, {3}, 2), expectFuel});
}

}  // namespace av
