#pragma once
// Every car of the game, described once in config/carros.json: its name, body type, paint,
// handling, price and the settings key of its sound box. The garage, the town, the workshop
// and the test drive build the car they show from its entry (CarBody), so a new car is one
// entry in that file.
//
// A body type is a set of part sizes and places. How a body type becomes drawn shapes is the
// job of its builder (CarBody::buildBody); today every type is built from boxes, and a mesh
// generator for one type can take that type's place there without touching the cars.
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "platform/math/Math.hpp"

namespace av {

class Engine;

struct CarBodyType {
    std::string name;
    Vec3 body{1.8f, 0.6f, 4.2f};        // size of the painted body
    float bodyHeight = 0.6f;            // height of its centre above the ground
    Vec3 cabin{1.6f, 0.5f, 2.0f};
    Vec3 cabinPosition{0.0f, 1.15f, -0.3f};
    std::optional<Vec3> wing;           // the rear wing's place, when the type has one
    // How far the windscreen and the rear window lean in over the cabin's height (metres).
    Vec2 glassLean{0.5f, 0.3f};
    bool bed = false;                   // an open bed behind the cabin (a pickup's)
    // A three-box body's boot: a deck lid this high over the body's top, the rear window above
    // it; without one the lid is as tall as the cabin (a hatch's or an estate's tail).
    std::optional<float> deckLid;
    bool truck = false;                 // a cab over a chassis, not a car's body
};

struct CarDescription {
    std::string name;
    std::string bodyType;
    Vec4 colour{1.0f};
    float mass = 1200.0f;        // kg
    float torque = 1600.0f;      // N m
    float topSpeed = 160.0f;     // km/h
    float steering = 30.0f;      // degrees of lock at a standstill
    int videos = 1;              // rewarded videos that unlock it
    std::string boxKey;          // settings key of its sound box model
};

class CarCatalogue {
public:
    // Reads the file; false with one reason (file and what is wrong) when it is not a catalogue.
    bool load(const std::filesystem::path& file, std::string& error);
    bool parse(const std::string& text, const std::string& label, std::string& error);

    int count() const { return static_cast<int>(cars_.size()); }
    // Null outside 0 ... count - 1 (garage positions).
    const CarDescription* car(int position) const;
    // A vehicle a job puts the player in ("caminhao"), by name; null when there is none.
    const CarDescription* workVehicle(const std::string& name) const;
    const CarBodyType* bodyType(const std::string& name) const;

    // The engine's catalogue: config/carros.json beside the engine's configuration file, read
    // once. A broken file is logged once and gives an empty catalogue.
    static const CarCatalogue& of(Engine& engine);
    static std::filesystem::path fileFor(const Engine& engine);

private:
    std::vector<CarDescription> cars_;
    std::map<std::string, CarDescription> work_;
    std::map<std::string, CarBodyType> bodies_;
};

// "#rrggbb" or "#rrggbbaa" into 0 ... 1; false on anything else.
bool parseHexColour(const std::string& text, Vec4& colour);

}  // namespace av
