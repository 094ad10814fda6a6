/*
 * Turns a script's text into checked lines and plays them against a running engine. parse() strips
 * comments, splits words and has the command table check each line, stopping at the first bad one,
 * so run() meets lines of the right shape. While running, commands call back into this class to
 * find objects, fields and buttons, to advance frames and to compare numbers. The lookups return
 * null with a reason in why, which the command passes to fail(). A failed line is counted and
 * printed but does not stop the script; run() reports success when the count is zero.
 */
#include "platform/play/PlayScript.hpp"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <fstream>
#include <ostream>
#include <sstream>

#include "platform/app/Engine.hpp"
#include "platform/schema/ComponentRegistry.hpp"
#include "platform/ui/Button.hpp"
#include "platform/ui/Widgets.hpp"
#include "platform/schema/TypeInfo.hpp"

namespace av {

// On false, value may still have been written, so callers should not use it then.
bool parseScriptNumber(const std::string& text, double& value) {
    if (text == "true") return value = 1.0, true;
    if (text == "false") return value = 0.0, true;
    try {
        size_t used = 0;
        value = std::stod(text, &used);
        // The whole word must be used: "12abc" stops after 2 characters and is refused. An empty
        // word or one too large for a double makes std::stod throw, which ends as false below.
        return used == text.size();
    } catch (...) {
        return false;
    }
}

// The return value says whether op is known; the outcome goes to ok, which is left alone for an
// unknown op.
bool scriptComparison(double actual, const std::string& op, double expected, bool& ok) {
    if (op == "==") ok = actual == expected;
    else if (op == "!=") ok = actual != expected;
    else if (op == "<") ok = actual < expected;
    else if (op == "<=") ok = actual <= expected;
    else if (op == ">") ok = actual > expected;
    else if (op == ">=") ok = actual >= expected;
    else return false;
    return true;
}

std::string scriptValueText(double v) {
    std::ostringstream s;
    // Nine significant digits are enough to tell two different floats apart. Larger whole numbers
    // switch to exponent form: 1234567890 prints as 1.23456789e+09.
    s.precision(9);
    s << v;
    return s.str();
}

namespace {

// "#Type.field" at `at`: a name, a dot and a name, up to the end of the word.
bool isFieldPath(const std::string& text, size_t at) {
    // The search gives npos when the word runs to the end of the line; min turns that into the
    // line's length.
    const auto end = std::min(text.find_first_of(" \t\r", at), text.size());
    const std::string word = text.substr(at + 1, end - at - 1);
    const auto dot = word.find('.');
    auto isName = [](const std::string& w) {
        if (w.empty() || !(std::isalpha(static_cast<unsigned char>(w[0])) || w[0] == '_')) return false;
        for (char c : w)
            if (!std::isalnum(static_cast<unsigned char>(c)) && c != '_') return false;
        return true;
    };
    // Splits at the first dot, so a second dot lands in the right half and isName refuses it.
    // "#Text.text" is a path; "#1.2" is not, as a name cannot start with a digit.
    return dot != std::string::npos && isName(word.substr(0, dot)) && isName(word.substr(dot + 1));
}

}  // namespace

bool splitWords(const std::string& line, std::vector<std::string>& words) {
    words.clear();
    size_t i = 0;
    while (i < line.size()) {
        while (i < line.size() && (line[i] == ' ' || line[i] == '\t' || line[i] == '\r')) ++i;
        if (i >= line.size()) break;
        std::string word;
        // A quote opens a quoted word just at the word's start; in ab"c it is an ordinary
        // character. The closing quote ends the word, so "" yields an empty word that still
        // counts.
        if (line[i] == '"') {
            ++i;
            bool closed = false;
            while (i < line.size()) {
                // Two escapes are known, for the quote and the backslash; a backslash before
                // another character is kept as it stands.
                if (line[i] == '\\' && i + 1 < line.size() && (line[i + 1] == '"' || line[i + 1] == '\\')) {
                    word += line[i + 1];
                    i += 2;
                    continue;
                }
                if (line[i] == '"') {
                    closed = true;
                    ++i;
                    break;
                }
                word += line[i++];
            }
            if (!closed) return false;
        } else {
            while (i < line.size() && line[i] != ' ' && line[i] != '\t' && line[i] != '\r') word += line[i++];
        }
        words.push_back(std::move(word));
    }
    return true;
}

PlayScript::PlayScript(Engine& engine, std::ostream& out, const PlayCommands& commands)
    : engine_(engine), commands_(commands), out_(out) {}

bool PlayScript::parse(const std::string& text, const std::string& fileLabel, std::string& error) {
    file_ = fileLabel;
    // Lines from an earlier parse are dropped. After an error, the lines before the bad one remain
    // in the list, so do not run the script when this returns false.
    lines_.clear();
    std::istringstream in(text);
    std::string raw;
    int number = 0;
    while (std::getline(in, raw)) {
        ++number;
        std::string content = raw;
        // '#' starting a word outside quotes starts a comment, unless the word is a field
        // path after the command (#Type.field); inside a word it is part of it (NAME#Type.field).
        bool quoted = false;
        for (size_t i = 0; i < content.size(); ++i) {
            if (content[i] == '"') quoted = !quoted;
            const bool wordStart = i == 0 || content[i - 1] == ' ' || content[i - 1] == '\t';
            if (content[i] == '#' && !quoted && wordStart &&
                (content.find_first_not_of(" \t") == i || !isFieldPath(content, i))) {
                // A '#' that is first on the line ends it even if a field path follows:
                // `#Text.text` alone is a comment, but `print #Text.text` is a command.
                content.resize(i);
                break;
            }
        }
        Line line{number, {}, content};
        if (!splitWords(content, line.words)) {
            error = fileLabel + ":" + std::to_string(number) + ": unclosed quote";
            return false;
        }
        // Must come before read(), which looks at the first word without testing that there is
        // one.
        if (line.words.empty()) continue;
        // May change the words when the line uses an alias; the raw text set below keeps what was
        // written.
        if (const std::string why = commands_.read(line); !why.empty()) {
            error = fileLabel + ":" + std::to_string(number) + ": " + why;
            return false;
        }
        const auto first = content.find_first_not_of(" \t");
        // With the leading blanks gone, the first blank in raw is the one after the command word,
        // which `say` relies on.
        line.raw = content.substr(first);
        lines_.push_back(std::move(line));
    }
    return true;
}

bool PlayScript::parseFile(const std::string& path, std::string& error) {
    std::ifstream in(path);
    if (!in) {
        error = path + ": cannot be read";
        return false;
    }
    std::stringstream buffer;
    buffer << in.rdbuf();
    // The path doubles as the label in messages, so errors read as path:line.
    return parse(buffer.str(), path, error);
}

bool PlayScript::run() {
    for (const Line& line : lines_) {
        // Asked before each line, so a line that is already running finishes first. Ending early
        // is not a failure.
        if (quit_ || engine_.application().quitRequested()) break;
        commands_.run(*this, line);
    }
    return failures_ == 0;
}

// Steps by the same kFrame that "seconds" divides by, so the two agree. A quit request cuts the
// count short.
void PlayScript::runFrames(int count) {
    for (int i = 0; i < count && !engine_.application().quitRequested(); ++i) engine_.frame(kFrame);
}

void PlayScript::fail(const Line& line, const std::string& message) {
    ++failures_;
    // Returns normally, so a command has to return by itself after failing.
    out_ << file_ << ":" << line.number << ": " << message << '\n';
}

GameObject* PlayScript::resolveTarget(const std::string& target, std::string& why) {
    World& world = engine_.world();
    // A name is tried before the Type.field reading, so an object whose own name holds a dot is
    // still found.
    if (GameObject* o = world.findIncludingInactive(target)) return o;
    const auto dot = target.find('.');
    if (dot != std::string::npos) {
        const std::string type = target.substr(0, dot), fieldName = target.substr(dot + 1);
        const TypeInfo* info = engine_.registry().find(type);
        const FieldInfo* field = info ? info->field(fieldName) : nullptr;
        if (!info) return why = "no component type '" + type + "'", nullptr;
        // Arrays are refused because a target has to be one object, and the code below takes the
        // first.
        if (!field || !field->isReference || field->isArray)
            return why = type + " has no reference field '" + fieldName + "'", nullptr;
        for (Component* c : world.components()) {
            if (c->typeInfo() != info || !c->isActiveAndEnabled()) continue;
            // The first active component of the type settles it: if its reference is empty, the
            // search ends with that reason and does not go on to another component.
            GameObject* o = field->targets(*c).front();
            if (!o) why = type + "." + fieldName + " points at nothing";
            return o;
        }
        return why = "no active " + type, nullptr;
    }
    why = "no object named '" + target + "'";
    return nullptr;
}

Component* PlayScript::resolveField(const std::string& path, const FieldInfo*& field, std::string& why) {
    field = nullptr;
    const auto hash = path.find('#');
    // The dot is looked for after the '#', so the object's name may hold dots: in "Mr.X#Text.text"
    // the '#' is at 4 and the dot at 9, giving the name "Mr.X", type "Text" and field "text".
    const auto dot = path.find('.', hash == std::string::npos ? 0 : hash);
    if (hash == std::string::npos || dot == std::string::npos)
        return why = "expected NAME#Type.field or #Type.field, got '" + path + "'", nullptr;
    const std::string name = path.substr(0, hash), type = path.substr(hash + 1, dot - hash - 1),
                      fieldName = path.substr(dot + 1);
    const TypeInfo* info = engine_.registry().find(type);
    if (!info) return why = "no component type '" + type + "'", nullptr;
    // Set before the component is found, so field can be non-null when the result is null; test
    // the result, not the field.
    field = info->field(fieldName);
    if (!field) return why = type + " has no field '" + fieldName + "'", nullptr;
    // Without a name, the first active and enabled component of the type is taken. With one, the
    // object may be inactive and the component disabled, so a script can look into hidden objects.
    if (name.empty()) {
        for (Component* c : engine_.world().components())
            if (c->typeInfo() == info && c->isActiveAndEnabled()) return c;
        return why = "no active " + type, nullptr;
    }
    GameObject* o = engine_.world().findIncludingInactive(name);
    if (!o) return why = "no object named '" + name + "'", nullptr;
    for (const auto& c : o->components())
        if (c->typeInfo() == info) return c.get();
    return why = "'" + name + "' has no " + type, nullptr;
}

Button* PlayScript::pressTarget(const Line& l, size_t first, std::string& why) {
    // A finger may not reach any button just now (a full-screen ad on top).
    if (std::string refused = commands_.pressRefusal(*this); !refused.empty()) return why = refused, nullptr;
    const auto& w = l.words;
    World& world = engine_.world();
    Button* chosen = nullptr;
    if (w.size() == first + 2 && w[first] == "name") {
        GameObject* o = world.find(w[first + 1]);
        chosen = o ? o->getComponent<Button>() : nullptr;
        if (!chosen || !chosen->pressable())
            return why = "no active, enabled button on an object named '" + w[first + 1] + "'", nullptr;
    } else {
        const std::string& binding = w[first];
        const auto dot = binding.find('.');
        // Relies on pressShape having found a dot: "Shop.buy" splits into "Shop" and "buy".
        const std::string type = binding.substr(0, dot), op = binding.substr(dot + 1);
        for (Button* b : world.findAllComponents<Button>())
            if (b->pressable() && b->calls(type, op)) {
                chosen = b;
                break;
            }
        if (!chosen) return why = "no active, enabled button calls " + binding, nullptr;
    }
    return chosen;
}

// opWord is the index of the comparison, and the wanted number must follow it; the commands'
// checks see to both words being there.
void PlayScript::expectNumber(const Line& l, const std::string& what, double actual, size_t opWord, bool asFloat) {
    const std::string& op = l.words[opWord];
    const std::string& wanted = l.words[opWord + 1];
    double expected = 0;
    // Needed even after the checks: an instance field compared with == or != may have a word that
    // is no number, and its type is not known until now.
    if (!parseScriptNumber(wanted, expected)) return fail(l, "expected a number, got '" + wanted + "'");
    if (asFloat) {
        // Both sides are narrowed. A float 0.1 widened to double is about 0.1000000015 and would
        // not equal the 0.1 parsed from the script; as floats they match.
        actual = static_cast<float>(actual);
        expected = static_cast<float>(expected);
    }
    bool holds = false;
    if (!scriptComparison(actual, op, expected, holds)) return fail(l, "unknown comparison '" + op + "'");
    // Shows the wanted word as written in the script, next to the actual value after any
    // narrowing.
    if (!holds) fail(l, "expected " + what + " " + op + " " + wanted + ", got " + scriptValueText(actual));
}

}  // namespace av
