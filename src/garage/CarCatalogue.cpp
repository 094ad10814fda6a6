/*
 * Reads the JSON catalogue of body types, garage cars and work vehicles, checks it, and hands out
 * entries by position or by name. Control runs from `of`, which picks the file and keeps one
 * catalogue per path, through `load`, which reads the text, to `parse`. Body types are parsed
 * first because each vehicle must name one of them. Everything is built in local containers and
 * moved into the members only at the end, so the lookups see a complete catalogue or the previous
 * one. The lookups return pointers into those members.
 */
#include "garage/CarCatalogue.hpp"

#include <fstream>
#include <memory>
#include <sstream>

#include <nlohmann/json.hpp>

#include "platform/app/Engine.hpp"

namespace av {

using CatalogueJson = nlohmann::json;

// Two hex digits make one channel, so 7 characters give three channels and 9 give four; without
// the last pair alpha stays 1. "#ff8000" gives 255, 128 and 0, that is 1.0, about 0.502 and 0.0.
// `colour` is written only once every digit has passed.
bool parseHexColour(const std::string& text, Vec4& colour) {
    if ((text.size() != 7 && text.size() != 9) || text[0] != '#') return false;
    float parts[4] = {1.0f, 1.0f, 1.0f, 1.0f};
    // `i` starts past the '#' and steps by pairs while `n` counts the channel being filled.
    for (size_t i = 1, n = 0; i < text.size(); i += 2, ++n) {
        int value = 0;
        for (size_t k = i; k < i + 2; ++k) {
            const char c = text[k];
            const int digit = c >= '0' && c <= '9' ? c - '0' : c >= 'a' && c <= 'f' ? c - 'a' + 10 : c >= 'A' && c <= 'F' ? c - 'A' + 10 : -1;
            if (digit < 0) return false;
            value = value * 16 + digit;
        }
        parts[n] = value / 255.0f;
    }
    colour = {parts[0], parts[1], parts[2], parts[3]};
    return true;
}

namespace {

// Can leave `v` partly written when a later element is not a number, so callers must drop the
// result on false.
bool catalogueVec3(const CatalogueJson& j, Vec3& v) {
    if (!j.is_array() || j.size() != 3) return false;
    for (int i = 0; i < 3; ++i) {
        if (!j[i].is_number()) return false;
        v[i] = j[i].get<float>();
    }
    return true;
}

// A missing key counts as success and leaves `value` alone, which is how the defaults in
// CarDescription survive. Only a key that is present with a non-number fails.
bool catalogueNumber(const CatalogueJson& car, const char* key, float& value) {
    if (!car.contains(key)) return true;
    if (!car[key].is_number()) return false;
    value = car[key].get<float>();
    return true;
}

// One car's entry; false with the reason in `error`.
bool parseCar(const CatalogueJson& c, const std::string& where, const std::map<std::string, CarBodyType>& bodies,
              CarDescription& car, std::string& error) {
    auto fail = [&](const std::string& why) {
        error = why;
        return false;
    };
    if (!c.is_object()) return fail(where + " is not an object");
    if (!c.contains("nome") || !c["nome"].is_string()) return fail(where + " has no \"nome\"");
    car.name = c["nome"].get<std::string>();
    // `bodies` must already hold every body type here; a name that is not in it rejects the
    // vehicle.
    if (!c.contains("carroceria") || !c["carroceria"].is_string() || !bodies.count(c["carroceria"].get<std::string>()))
        return fail(where + " (" + car.name + ") names no known \"carroceria\"");
    car.bodyType = c["carroceria"].get<std::string>();
    if (!c.contains("cor") || !c["cor"].is_string() || !parseHexColour(c["cor"].get<std::string>(), car.colour))
        return fail(where + " (" + car.name + ") needs \"cor\" as \"#rrggbb\"");
    float videos = 1.0f;
    if (!catalogueNumber(c, "massa", car.mass) || !catalogueNumber(c, "torque", car.torque) ||
        !catalogueNumber(c, "velocidadeMaxima", car.topSpeed) || !catalogueNumber(c, "direcao", car.steering) ||
        !catalogueNumber(c, "videos", videos))
        return fail(where + " (" + car.name + ") has a handling value or price that is not a number");
    if (car.mass <= 0.0f) return fail(where + " (" + car.name + ") needs a \"massa\" above 0");
    // The fraction is cut off, not rounded: 2.9 becomes 2.
    car.videos = static_cast<int>(videos);
    car.boxKey = c.value("chaveSom", std::string());
    return true;
}

}  // namespace

bool CarCatalogue::parse(const std::string& text, const std::string& label, std::string& error) {
    // The last argument turns exceptions off, so malformed text comes back as a discarded value,
    // tested below.
    const CatalogueJson j = CatalogueJson::parse(text, nullptr, false);
    auto fail = [&](const std::string& why) {
        error = label + ": " + why;
        return false;
    };
    if (j.is_discarded() || !j.is_object()) return fail("not a JSON object");
    if (!j.contains("carrocerias") || !j["carrocerias"].is_object()) return fail("no \"carrocerias\" object of body types");
    if (!j.contains("carros") || !j["carros"].is_array()) return fail("no \"carros\" list");
    std::map<std::string, CarBodyType> bodies;
    for (auto it = j["carrocerias"].begin(); it != j["carrocerias"].end(); ++it) {
        const CatalogueJson& b = it.value();
        CarBodyType type;
        type.name = it.key();
        const std::string where = "body type \"" + it.key() + "\"";
        // The object test has to come first, since `value` throws on anything but an object. A
        // missing size turns into a null default, which catalogueVec3 refuses like any other
        // non-array.
        if (!b.is_object() || !b.contains("alturaCorpo") || !b["alturaCorpo"].is_number() ||
            !catalogueVec3(b.value("corpo", CatalogueJson()), type.body) || !catalogueVec3(b.value("cabine", CatalogueJson()), type.cabin) ||
            !catalogueVec3(b.value("posicaoCabine", CatalogueJson()), type.cabinPosition))
            return fail(where + " needs \"corpo\", \"cabine\" and \"posicaoCabine\" as [x, y, z] and \"alturaCorpo\"");
        type.bodyHeight = b["alturaCorpo"].get<float>();
        if (b.contains("aerofolio")) {
            Vec3 wing;
            if (!catalogueVec3(b["aerofolio"], wing)) return fail(where + ": \"aerofolio\" is not [x, y, z]");
            type.wing = wing;
        }
        if (b.contains("inclinacaoVidros")) {
            const CatalogueJson& lean = b["inclinacaoVidros"];
            if (!lean.is_array() || lean.size() != 2 || !lean[0].is_number() || !lean[1].is_number())
                return fail(where + ": \"inclinacaoVidros\" is not [front, back]");
            type.glassLean = {lean[0].get<float>(), lean[1].get<float>()};
        }
        if (b.contains("forma")) {
            // A value that is not a string equals neither name, so it is refused here too.
            if (b["forma"] != "carro" && b["forma"] != "caminhao") return fail(where + ": \"forma\" is \"carro\" or \"caminhao\"");
            type.truck = b["forma"] == "caminhao";
        }
        if (b.contains("tampaBaixa")) {
            const CatalogueJson& lid = b["tampaBaixa"];
            // Relies on the cabin having been read above. With a cabin 0.5 high, 0.05 and 0.49
            // pass while 0.5 is refused.
            if (!lid.is_number() || lid.get<float>() < 0.05f || lid.get<float>() >= type.cabin.y)
                return fail(where + ": \"tampaBaixa\" is not a height from 0.05 m to below the cabin's");
            type.deckLid = lid.get<float>();
        }
        if (b.contains("cacamba")) {
            if (!b["cacamba"].is_boolean()) return fail(where + ": \"cacamba\" is not true or false");
            type.bed = b["cacamba"].get<bool>();
        }
        bodies[type.name] = type;
    }
    std::vector<CarDescription> cars;
    for (size_t i = 0; i < j["carros"].size(); ++i) {
        CarDescription car;
        // Messages count cars from 1, while garage positions start at 0. parseCar leaves its
        // reason in `error`, and `fail` then puts the label in front of it; the joined text is
        // built before `error` is overwritten, so passing `error` itself works.
        if (!parseCar(j["carros"][i], "car " + std::to_string(i + 1), bodies, car, error)) return fail(error);
        cars.push_back(std::move(car));
    }
    // Vehicles a job puts the player in (the freight truck): described like a car, by name,
    // never in the garage.
    std::map<std::string, CarDescription> work;
    if (j.contains("veiculosDeTrabalho")) {
        if (!j["veiculosDeTrabalho"].is_object()) return fail("\"veiculosDeTrabalho\" is not an object of vehicles by name");
        for (auto it = j["veiculosDeTrabalho"].begin(); it != j["veiculosDeTrabalho"].end(); ++it) {
            CarDescription vehicle;
            if (!parseCar(it.value(), "work vehicle \"" + it.key() + "\"", bodies, vehicle, error)) return fail(error);
            work[it.key()] = std::move(vehicle);
        }
    }
    // Nothing can be refused past this point, so a failed parse leaves the earlier contents
    // untouched. A successful one replaces them, and pointers handed out before must not be used
    // afterwards.
    cars_ = std::move(cars);
    work_ = std::move(work);
    bodies_ = std::move(bodies);
    return true;
}

bool CarCatalogue::load(const std::filesystem::path& file, std::string& error) {
    std::ifstream in(file);
    if (!in) {
        error = file.string() + ": cannot be read";
        return false;
    }
    std::stringstream text;
    text << in.rdbuf();
    return parse(text.str(), file.string(), error);
}

const CarDescription* CarCatalogue::car(int position) const {
    // Negative positions are tested too, so a "none" value such as -1 gives null.
    return position >= 0 && position < count() ? &cars_[position] : nullptr;
}

const CarDescription* CarCatalogue::workVehicle(const std::string& name) const {
    const auto it = work_.find(name);
    return it == work_.end() ? nullptr : &it->second;
}

const CarBodyType* CarCatalogue::bodyType(const std::string& name) const {
    const auto it = bodies_.find(name);
    return it == bodies_.end() ? nullptr : &it->second;
}

// The catalogue sits beside the configuration file; with no configuration file set, the source
// tree's config folder is used.
std::filesystem::path CarCatalogue::fileFor(const Engine& engine) {
    const auto& config = engine.options().configFile;
    const auto folder = config.empty() ? std::filesystem::path(AVENIDA_SOURCE_DIR) / "config" : config.parent_path();
    return folder / "carros.json";
}

const CarCatalogue& CarCatalogue::of(Engine& engine) {
    // One per file: tests run engines side by side with their own configuration folders.
    static std::map<std::filesystem::path, std::unique_ptr<CarCatalogue>> loaded;
    const auto file = fileFor(engine);
    // The first request for a path creates an empty slot. Paths are compared as written, so two
    // spellings of one file would load twice.
    auto& slot = loaded[file];
    if (!slot) {
        slot = std::make_unique<CarCatalogue>();
        std::string error;
        // The slot stays filled even after a failure, which is why a broken file is neither read
        // nor logged again on later calls.
        if (!slot->load(file, error)) {
            *slot = CarCatalogue();
            engine.log().write("Car catalogue not loaded: " + error);
        }
    }
    // The catalogue lives on the heap and its slot is never removed, so callers may keep this
    // reference.
    return *slot;
}

}  // namespace av
