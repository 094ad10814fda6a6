/*
 * Rebuilds the GPS points stored in a scene file from its waypoint objects, leaving the rest of
 * the text byte for byte as it was. bakeGpsText() loads the scene into a throwaway engine to read
 * the waypoints, while TextSpans locates the component in the raw text so that the new list can be
 * spliced in. The result is parsed again and compared with the expected document before it counts
 * as good. bakeGpsScene() wraps this with the file reading, the messages and the exit code, and
 * touches the disk only after a successful bake.
 */
#include "navigation/GpsBake.hpp"

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <optional>
#include <ostream>
#include <sstream>

#include "navigation/GPS.hpp"
#include "navigation/PointEdit.hpp"
#include "platform/app/Engine.hpp"
#include "platform/io/LocatedJson.hpp"
#include "platform/io/SceneLoader.hpp"
#include "platform/schema/ComponentRegistry.hpp"

namespace av {

namespace {

// Finds where values sit in the text of a JSON document that has already parsed, so that
// one value can be replaced without touching a byte around it.
class TextSpans {
public:
    // Keeps a reference, not a copy: the text has to outlive this object and stay unchanged while
    // its spans are in use.
    explicit TextSpans(const std::string& text) : t_(text) {}

    // Half open: end is one past the last byte, so substr(0, begin) and substr(end) are exactly
    // the text around the value.
    struct Span {
        std::size_t begin;
        std::size_t end;
    };

    // The value at a JSON pointer ("/objects/3/components/1"); none when it is not there.
    std::optional<Span> find(const std::string& pointer) const {
        // Walks one pointer step at a time, with p at the start of the current value. "/objects/3"
        // enters the member "objects", then element 3 of that array. A step into a string, number
        // or other scalar finds nothing, and an empty pointer means the whole document.
        std::size_t p = skipBlank(0);
        std::size_t from = 1;
        while (from <= pointer.size() && !pointer.empty()) {
            const std::size_t slash = pointer.find('/', from);
            const std::string step = unescape(pointer.substr(from, slash == std::string::npos ? std::string::npos : slash - from));
            const std::optional<std::size_t> child = t_[p] == '{' ? member(p, step) : t_[p] == '[' ? element(p, step) : std::nullopt;
            if (!child) return std::nullopt;
            p = *child;
            if (slash == std::string::npos) break;
            from = slash + 1;
        }
        return Span{p, valueEnd(p)};
    }

    // The end of the last member's value of the object starting at `open`.
    std::size_t lastMemberEnd(std::size_t open) const {
        // Each visit overwrites end, so the last member wins. An object without members leaves it
        // just after the opening brace.
        std::size_t end = open + 1;
        forEachMember(open, [&](const std::string&, std::size_t value) {
            end = valueEnd(value);
            return false;
        });
        return end;
    }

    // The blanks at the start of the line that holds position p.
    std::string indentOfLine(std::size_t p) const {
        // The search starts before p, so a line break at p itself is not taken for the start of
        // its line.
        std::size_t start = t_.rfind('\n', p == 0 ? 0 : p - 1);
        start = start == std::string::npos ? 0 : start + 1;
        std::size_t e = start;
        while (e < t_.size() && (t_[e] == ' ' || t_[e] == '\t')) ++e;
        return t_.substr(start, e - start);
    }

private:
    static std::string unescape(std::string step) {
        // The index moves on past each replaced character, so a result is not decoded twice: "~01"
        // becomes "~1" and stops there, not "/".
        for (std::size_t i = 0; (i = step.find('~', i)) != std::string::npos; ++i)
            step.replace(i, 2, step.compare(i, 2, "~1") == 0 ? "/" : "~");
        return step;
    }

    std::size_t skipBlank(std::size_t p) const {
        while (p < t_.size() && (t_[p] == ' ' || t_[p] == '\t' || t_[p] == '\n' || t_[p] == '\r')) ++p;
        return p;
    }

    std::size_t stringEnd(std::size_t p) const {  // p at the opening quote
        for (++p; p < t_.size(); ++p) {
            // Skipping the character after a backslash keeps an escaped quote from ending the
            // string, and makes an escaped backslash count as one unit.
            if (t_[p] == '\\') ++p;
            else if (t_[p] == '"') return p + 1;
        }
        return p;
    }

    std::size_t valueEnd(std::size_t p) const {
        if (t_[p] == '"') return stringEnd(p);
        if (t_[p] == '{' || t_[p] == '[') {
            int depth = 0;
            while (p < t_.size()) {
                const char c = t_[p];
                // Strings are jumped whole, so a bracket inside one does not change the depth. In
                // {"a": "}"} the inner brace is passed over and the outer one closes the value.
                if (c == '"') {
                    p = stringEnd(p);
                    continue;
                }
                if (c == '{' || c == '[') ++depth;
                if (c == '}' || c == ']') {
                    // Both kinds of bracket share one counter, which is enough because text that
                    // has parsed has them properly paired.
                    if (--depth == 0) return p + 1;
                }
                ++p;
            }
            return p;
        }
        // Numbers, true, false and null have no closing mark, so they run up to a comma, a closing
        // bracket, a blank or the end of the text.
        while (p < t_.size() && t_[p] != ',' && t_[p] != '}' && t_[p] != ']' && t_[p] != ' ' && t_[p] != '\n' &&
               t_[p] != '\r' && t_[p] != '\t')
            ++p;
        return p;
    }

    // Calls visit(key, start of value) for each member until it returns true.
    template <class Visit>
    void forEachMember(std::size_t open, Visit&& visit) const {
        std::size_t p = skipBlank(open + 1);
        while (p < t_.size() && t_[p] == '"') {
            const std::size_t keyEnd = stringEnd(p);
            // The key is parsed with its quotes, so escapes in it are decoded before it is
            // compared with a pointer step.
            const std::string key = Json::parse(t_.substr(p, keyEnd - p)).get<std::string>();
            const std::size_t value = skipBlank(skipBlank(keyEnd) + 1);  // past the colon
            if (visit(key, value)) return;
            p = skipBlank(valueEnd(value));
            // After the last member p rests on the closing brace, which is not a quote, and the
            // loop ends. An empty object ends it the same way at once.
            if (p < t_.size() && t_[p] == ',') p = skipBlank(p + 1);
        }
    }

    std::optional<std::size_t> member(std::size_t open, const std::string& step) const {
        std::optional<std::size_t> found;
        forEachMember(open, [&](const std::string& key, std::size_t value) {
            // The first member with this key is taken and ends the walk.
            if (key == step) found = value;
            return found.has_value();
        });
        return found;
    }

    std::optional<std::size_t> element(std::size_t open, const std::string& step) const {
        std::size_t wanted = 0;
        const auto [rest, ec] = std::from_chars(step.data(), step.data() + step.size(), wanted);
        // The whole step must be a number: "12" is an index, while "1x" and an empty step find
        // nothing.
        if (ec != std::errc() || rest != step.data() + step.size()) return std::nullopt;
        std::size_t p = skipBlank(open + 1);
        // Elements differ in length, so reaching one means stepping over all those before it. An
        // index past the end runs into the closing bracket.
        for (std::size_t i = 0; p < t_.size() && t_[p] != ']'; ++i) {
            if (i == wanted) return p;
            p = skipBlank(valueEnd(p));
            if (p < t_.size() && t_[p] == ',') p = skipBlank(p + 1);
        }
        return std::nullopt;
    }

    const std::string& t_;
};

// Floats as the shortest decimal that reads back as the same float, whole ones as integers,
// so a waypoint at 12.5 is written 12.5 and not 12.5000000000000000.
Json tidyNumbers(const Json& j) {
    if (j.is_number_float()) {
        const float f = static_cast<float>(j.get<double>());
        // The size limit keeps the cast within the range of long long. 12.0 becomes 12.
        if (std::isfinite(f) && f == std::trunc(f) && std::fabs(f) < 1e15f) return Json(static_cast<long long>(f));
        char buffer[32];
        const auto end = std::to_chars(buffer, buffer + sizeof buffer, f).ptr;
        // A float 0.1 widened to double would print as 0.10000000149011612. Writing it as the
        // shortest float, "0.1", and reading that back as a double makes the dump print 0.1.
        return Json(std::strtod(std::string(buffer, end).c_str(), nullptr));
    }
    if (j.is_array()) {
        Json out = Json::array();
        for (const Json& e : j) out.push_back(tidyNumbers(e));
        return out;
    }
    if (j.is_object()) {
        Json out = Json::object();
        for (auto it = j.begin(); it != j.end(); ++it) out[it.key()] = tidyNumbers(it.value());
        return out;
    }
    return j;
}

// One line: {"origin": 0, "neighbours": [1, 4], ...}
void writeCompact(const Json& j, std::string& out) {
    if (j.is_object()) {
        out += '{';
        bool first = true;
        for (auto it = j.begin(); it != j.end(); ++it) {
            if (!first) out += ", ";
            first = false;
            // Keys go through dump() as well, so quotes and backslashes in them come out escaped.
            out += Json(it.key()).dump() + ": ";
            writeCompact(it.value(), out);
        }
        out += '}';
    } else if (j.is_array()) {
        out += '[';
        for (std::size_t i = 0; i < j.size(); ++i) {
            if (i) out += ", ";
            writeCompact(j[i], out);
        }
        out += ']';
    } else {
        out += j.dump();
    }
}

// The points list, one waypoint a line, closing bracket at `indent`.
std::string writePoints(const Json& points, const std::string& indent) {
    if (points.empty()) return "[]";
    std::string out = "[\n";
    for (std::size_t i = 0; i < points.size(); ++i) {
        // With an indent of six blanks each waypoint starts at eight and the closing bracket
        // returns to six. No indent goes before the opening bracket, since it follows the key on
        // the same line.
        out += indent + "  ";
        writeCompact(points[i], out);
        out += i + 1 < points.size() ? ",\n" : "\n";
    }
    return out + indent + "]";
}

// JSON pointers of every GPS component written in the file itself (not in its prefabs).
void findGpsComponents(const Json& objects, const std::string& pointer, std::vector<std::string>& found) {
    // Depth first through the children, building the path on the way down, as in
    // "/objects/2/children/0/components/1". Entries of an unexpected type are passed over without
    // an error.
    if (!objects.is_array()) return;
    for (std::size_t i = 0; i < objects.size(); ++i) {
        const Json& object = objects[i];
        const std::string here = pointer + "/" + std::to_string(i);
        if (!object.is_object()) continue;
        if (object.contains("components") && object["components"].is_array()) {
            const Json& components = object["components"];
            for (std::size_t k = 0; k < components.size(); ++k)
                if (components[k].is_object() && components[k].value("type", "") == "GPS")
                    found.push_back(here + "/components/" + std::to_string(k));
        }
        if (object.contains("children")) findGpsComponents(object["children"], here + "/children", found);
    }
}

}  // namespace

// Works on text alone and writes no file. Each early return leaves ok unset with at least one
// problem listed; ok is set at the very end, once the new text has been read back.
GpsBake bakeGpsText(const ComponentRegistry& registry, const std::string& text, const std::string& fileLabel,
                    const std::filesystem::path& prefabFolder) {
    GpsBake result;
    LocatedJson doc;
    std::string error;
    if (!parseLocatedJson(text, fileLabel, doc, error)) {
        result.problems.push_back(error);
        return result;
    }

    EngineOptions options;
    options.echoLog = false;
    options.configFile.clear();
    // A private engine with no config file and a silent log: the waypoints are read from live
    // objects, so the scene has to be loaded and not just parsed.
    Engine engine(registry, options);
    SceneLoader loader(engine.world(), prefabFolder);
    if (!loader.loadText(text, fileLabel, error)) {
        result.problems.push_back(error);
        return result;
    }

    std::vector<GPS*> all;
    for (Component* c : engine.world().components())
        if (auto* gps = dynamic_cast<GPS*>(c)) all.push_back(gps);
    std::vector<std::string> written;
    if (doc.root.contains("objects")) findGpsComponents(doc.root["objects"], "/objects", written);
    // Both counts must be one. A GPS that comes from a prefab shows as 0 in the file and 1 in the
    // scene, and then there is no text here to put the points in.
    if (all.size() != 1 || written.size() != 1) {
        result.problems.push_back(fileLabel + ": expected one GPS component written in the file, found " +
                                  std::to_string(written.size()) + " in the file and " + std::to_string(all.size()) +
                                  " in the loaded scene");
        return result;
    }
    const GameObject& gpsObject = all.front()->gameObject();
    // All faulty waypoints are gathered before giving up, so one run reports them together.
    for (const WaypointProblem& p : checkWaypoints(gpsObject))
        result.problems.push_back(fileLabel + ": GPS object '" + gpsObject.name() + "', " + describe(p));
    if (!result.problems.empty()) return result;

    const std::vector<Point> points = pointsFromWaypoints(gpsObject);
    result.waypoints = points.size();
    // The rounded values are used both for the text and for the comparison further down, so the
    // two must come from this same Json.
    const Json pointsJson = tidyNumbers(FieldCodec<std::vector<Point>>::write(points));

    // Splice the new list in place of the old one, or after the component's last field.
    const std::string& componentPointer = written.front();
    const TextSpans spans(text);
    const auto component = spans.find(componentPointer);
    if (!component) {
        result.problems.push_back(fileLabel + ": cannot find the GPS component's text");
        return result;
    }
    std::string baked;
    // The old value's own line sets the indent, so the closing bracket lines up with the "points"
    // key when that key starts the line.
    if (const auto old = spans.find(componentPointer + "/points")) {
        baked = text.substr(0, old->begin) + writePoints(pointsJson, spans.indentOfLine(old->begin)) + text.substr(old->end);
    } else {
        const std::size_t at = spans.lastMemberEnd(component->begin);
        // The leading comma needs a field before it, and there is one: the component was
        // recognised by its "type".
        baked = text.substr(0, at) + ", \"points\": " + writePoints(pointsJson, spans.indentOfLine(at)) + text.substr(at);
    }

    // The new text must read as the old document with only the points changed.
    Json expected = doc.root;
    // Changes the parsed original in the same way as the text. A splice at the wrong place then
    // shows up as a difference, or as text that no longer parses.
    expected[Json::json_pointer(componentPointer)]["points"] = pointsJson;
    LocatedJson check;
    if (!parseLocatedJson(baked, fileLabel, check, error) || check.root != expected) {
        result.problems.push_back(fileLabel + ": the baked text does not read back as the scene with new points; "
                                  "nothing written");
        return result;
    }
    result.ok = true;
    result.text = std::move(baked);
    return result;
}

// Returns 0 when the points were stored or already matched, 1 when the bake was refused, and 2
// when a file could not be opened, written or replaced.
int bakeGpsScene(const ComponentRegistry& registry, const std::string& scene, const std::filesystem::path& sceneFolder,
                 std::ostream& out, std::ostream& err) {
    // "Town" means Town.json in the scene folder, while "Town.json" or "maps/Town" is used as a
    // path just as given.
    const bool isPath = scene.find('/') != std::string::npos || std::filesystem::path(scene).extension() == ".json";
    const std::filesystem::path file = isPath ? std::filesystem::path(scene) : sceneFolder / (scene + ".json");
    // Binary mode keeps line endings as they are, which both the splice and the comparison with
    // the baked text rely on.
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        err << "--bake-gps: no scene file " << file.string() << '\n';
        return 2;
    }
    std::stringstream buffer;
    buffer << in.rdbuf();
    // Closed early because the rename below replaces this same file, which some systems refuse
    // while it is open.
    in.close();
    const std::string text = buffer.str();

    // Prefabs are looked up beside the scene file itself, which for a path may not be the scene
    // folder.
    const GpsBake bake = bakeGpsText(registry, text, file.string(), file.parent_path() / "prefabs");
    if (!bake.ok) {
        for (const std::string& p : bake.problems) err << p << '\n';
        err << "--bake-gps: nothing written\n";
        return 1;
    }
    // Baking twice in a row changes nothing the second time, and the file is not rewritten.
    if (bake.text == text) {
        out << file.string() << ": the GPS points already match the " << bake.waypoints << " waypoints\n";
        return 0;
    }
    // Written beside the scene and moved over it, so a failed write never leaves half a file.
    std::filesystem::path temporary = file;
    // Appends to the full name, giving Town.json.baking. Being in the same folder, it can replace
    // the scene by a plain rename.
    temporary += ".baking";
    {
        std::ofstream o(temporary, std::ios::binary | std::ios::trunc);
        o << bake.text;
        // Flushing forces buffered bytes out, so a full disk is noticed here and not after the
        // rename. The enclosing block closes the stream before the rename.
        if (!o.flush()) {
            err << "--bake-gps: cannot write " << temporary.string() << '\n';
            std::error_code ignored;
            std::filesystem::remove(temporary, ignored);
            return 2;
        }
    }
    std::error_code ec;
    std::filesystem::rename(temporary, file, ec);
    if (ec) {
        err << "--bake-gps: cannot replace " << file.string() << ": " << ec.message() << '\n';
        // The message has already been printed, so ec can be reused here to keep remove() from
        // throwing.
        std::filesystem::remove(temporary, ec);
        return 2;
    }
    out << file.string() << ": stored " << bake.waypoints << " GPS waypoints\n";
    return 0;
}

}  // namespace av
