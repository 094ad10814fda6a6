#include "platform/play/PlayScript.hpp"

#include <cmath>
#include <fstream>
#include <ostream>
#include <sstream>

#include "platform/app/Engine.hpp"
#include "platform/schema/ComponentRegistry.hpp"
#include "platform/ui/Button.hpp"
#include "platform/ui/Widgets.hpp"

namespace av {

namespace {

constexpr float kFrame = 1.0f / 60.0f;

}  // namespace

bool parseScriptNumber(const std::string& text, double& value) {
    if (text == "true") return value = 1.0, true;
    if (text == "false") return value = 0.0, true;
    try {
        size_t used = 0;
        value = std::stod(text, &used);
        return used == text.size();
    } catch (...) {
        return false;
    }
}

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
    s.precision(9);
    s << v;
    return s.str();
}

namespace {


double storeValue(Engine& e, const std::string& key) {
    // A key reads as its own type only; the other reads as 0.
    const float f = e.store().getFloat(key);
    return f != 0.0f ? f : static_cast<double>(e.store().getInt(key));
}

const std::string* widgetText(GameObject& o) {
    if (auto* t = o.getComponent<Text>()) return &t->text;
    if (auto* t = o.getComponent<TextMesh>()) return &t->text;
    if (auto* t = o.getComponent<InputField>()) return &t->text;
    return nullptr;
}

void needWords(PlayScript& s, const PlayScript::Line& l, size_t n, const char* usage, bool& ok) {
    ok = l.words.size() == n;
    if (!ok) s.fail(l, std::string("usage: ") + usage);
}

const SharedField* sharedField(PlayScript& s, const PlayScript::Line& l, const std::string& name) {
    const SharedField* f = s.engine().registry().shared(name);
    if (!f) s.fail(l, "no shared field '" + name + "'");
    return f;
}

void cmdFrames(PlayScript& s, const PlayScript::Line& l) {
    bool ok;
    needWords(s, l, 2, l.words[0] == "frames" ? "frames N" : "seconds S", ok);
    if (!ok) return;
    double v = 0;
    if (!parseScriptNumber(l.words[1], v) || !(v >= 0)) return s.fail(l, "expected a number of 0 or more, got '" + l.words[1] + "'");
    const double frames = l.words[0] == "frames" ? std::trunc(v) : std::round(v / kFrame);
    if (!fitsInt(frames)) return s.fail(l, "number out of range: '" + l.words[1] + "'");
    s.runFrames(static_cast<int>(frames));
}

void cmdPress(PlayScript& s, const PlayScript::Line& l) {
    Engine& e = s.engine();
    Button* chosen = nullptr;
    if (l.words.size() == 3 && l.words[1] == "name") {
        GameObject* o = e.world().find(l.words[2]);
        chosen = o ? o->getComponent<Button>() : nullptr;
        if (!chosen || !chosen->pressable()) return s.fail(l, "no active, enabled button on an object named '" + l.words[2] + "'");
    } else if (l.words.size() == 2 && l.words[1].find('.') != std::string::npos) {
        const auto dot = l.words[1].find('.');
        const std::string type = l.words[1].substr(0, dot), op = l.words[1].substr(dot + 1);
        for (Button* b : e.world().findAllComponents<Button>())
            if (b->pressable() && b->calls(type, op)) {
                chosen = b;
                break;
            }
        if (!chosen) return s.fail(l, "no active, enabled button calls " + l.words[1]);
    } else {
        return s.fail(l, "usage: press Type.operation | press name NAME");
    }
    e.queuePress(*chosen);
    s.runFrames(1);
}

void cmdKey(PlayScript& s, const PlayScript::Line& l) {
    bool ok;
    needWords(s, l, 2, "key K", ok);
    if (!ok) return;
    s.engine().input().tapKey(l.words[1]);
    s.runFrames(1);
}

void cmdType(PlayScript& s, const PlayScript::Line& l) {
    if (l.words.size() < 2 || l.words.size() > 3) return s.fail(l, "usage: type TARGET TEXT");
    std::string why;
    GameObject* o = s.resolveTarget(l.words[1], why);
    InputField* field = o ? o->getComponent<InputField>() : nullptr;
    if (!field) return s.fail(l, o ? "'" + l.words[1] + "' has no input field" : why);
    field->setText(l.words.size() == 3 ? l.words[2] : "");
}

void cmdSet(PlayScript& s, const PlayScript::Line& l) {
    bool ok;
    needWords(s, l, 3, "set Class.staticField VALUE", ok);
    if (!ok) return;
    const SharedField* f = sharedField(s, l, l.words[1]);
    double v = 0;
    if (!f) return;
    if (!parseScriptNumber(l.words[2], v)) return s.fail(l, "expected a number or true/false, got '" + l.words[2] + "'");
    if (!f->fits(v)) return s.fail(l, "number out of range for " + l.words[1] + ": '" + l.words[2] + "'");
    f->set(v);
}

void cmdScene(PlayScript& s, const PlayScript::Line& l) {
    bool ok;
    needWords(s, l, 2, "scene NAME", ok);
    if (!ok) return;
    if (!s.engine().scenes().exists(l.words[1])) return s.fail(l, "no scene '" + l.words[1] + "'");
    s.engine().scenes().loadScene(l.words[1]);
    s.runFrames(1);
    // A file that does not load leaves the scene shown running; the line fails with the loader's reason.
    if (const std::string& error = s.engine().scenes().lastError(); !error.empty())
        s.fail(l, "scene '" + l.words[1] + "' not loaded: " + error);
}

void cmdExpect(PlayScript& s, const PlayScript::Line& l) {
    Engine& e = s.engine();
    const auto& w = l.words;
    if (w.size() == 3 && (w[1] == "active" || w[1] == "inactive")) {
        std::string why;
        GameObject* o = s.resolveTarget(w[2], why);
        if (!o) return s.fail(l, why);
        const bool want = w[1] == "active";
        if (o->activeInHierarchy() != want)
            s.fail(l, "expected '" + w[2] + "' " + w[1] + ", it is " + (want ? "inactive" : "active"));
        return;
    }
    if (w.size() == 3 && w[1] == "log") {
        if (!e.log().contains(w[2])) s.fail(l, "expected the log to have the line \"" + w[2] + "\"");
        return;
    }
    if (w.size() == 5 && w[1] == "text") {
        if (w[3] != "==" && w[3] != "!=") return s.fail(l, "usage: expect text TARGET ==|!= \"...\"");
        std::string why;
        GameObject* o = s.resolveTarget(w[2], why);
        if (!o) return s.fail(l, why);
        const std::string* text = widgetText(*o);
        if (!text) return s.fail(l, "'" + w[2] + "' shows no text");
        if (w[3] == "==" && *text != w[4]) s.fail(l, "expected text \"" + w[4] + "\", got \"" + *text + "\"");
        if (w[3] == "!=" && *text == w[4]) s.fail(l, "expected a text other than \"" + w[4] + "\"");
        return;
    }
    if (w.size() == 5 && w[1] == "store") {
        double expected = 0;
        if (!parseScriptNumber(w[4], expected)) return s.fail(l, "expected a number, got '" + w[4] + "'");
        const double actual = storeValue(e, w[2]);
        bool ok = false;
        if (!scriptComparison(actual, w[3], expected, ok)) return s.fail(l, "unknown comparison '" + w[3] + "'");
        if (!ok) s.fail(l, "expected store \"" + w[2] + "\" " + w[3] + " " + w[4] + ", got " + scriptValueText(actual));
        return;
    }
    if (w.size() == 4) {
        const SharedField* f = sharedField(s, l, w[1]);
        if (!f) return;
        double expected = 0;
        if (!parseScriptNumber(w[3], expected)) return s.fail(l, "expected a number, got '" + w[3] + "'");
        bool ok = false;
        // Floats compare as the game holds them, so "== 999.5" means the float 999.5.
        const double want = f->kind == SharedField::Kind::Float ? static_cast<float>(expected) : expected;
        if (!scriptComparison(f->get(), w[2], want, ok)) return s.fail(l, "unknown comparison '" + w[2] + "'");
        if (!ok) s.fail(l, "expected " + w[1] + " " + w[2] + " " + w[3] + ", got " + scriptValueText(f->get()));
        return;
    }
    s.fail(l, "usage: expect Class.field OP value | store \"key\" OP value | active T | inactive T | text T == \"...\" | log \"line\"");
}

void cmdPrint(PlayScript& s, const PlayScript::Line& l) {
    const auto& w = l.words;
    if (w.size() == 3 && w[1] == "store") {
        s.out() << "store \"" << w[2] << "\" = " << scriptValueText(storeValue(s.engine(), w[2])) << '\n';
    } else if (w.size() == 3 && w[1] == "text") {
        std::string why;
        GameObject* o = s.resolveTarget(w[2], why);
        const std::string* text = o ? widgetText(*o) : nullptr;
        if (!text) return s.fail(l, o ? "'" + w[2] + "' shows no text" : why);
        s.out() << w[2] << " = \"" << *text << "\"\n";
    } else if (w.size() == 2) {
        if (const SharedField* f = sharedField(s, l, w[1])) s.out() << w[1] << " = " << scriptValueText(f->get()) << '\n';
    } else {
        s.fail(l, "usage: print Class.field | print store \"key\" | print text TARGET");
    }
}

void cmdSay(PlayScript& s, const PlayScript::Line& l) {
    const auto space = l.raw.find_first_of(" \t");
    s.out() << (space == std::string::npos ? "" : l.raw.substr(space + 1)) << '\n';
}

void cmdQuit(PlayScript& s, const PlayScript::Line&) { s.requestQuit(); }

bool isComparison(const std::string& op) {
    return op == "==" || op == "!=" || op == "<" || op == "<=" || op == ">" || op == ">=";
}

// The grammar of the built-in commands, checked when the script is parsed, so that a malformed
// line stops the script before anything plays. Empty when the line is well formed; what the
// line names (fields, objects, scenes) is looked up when it runs.
std::string builtinSyntaxError(const PlayScript::Line& l) {
    const auto& w = l.words;
    const std::string& c = w[0];
    double v = 0;
    auto comparison = [&](const std::string& op, const std::string& value) -> std::string {
        if (!isComparison(op)) return "unknown comparison '" + op + "'";
        if (!parseScriptNumber(value, v)) return "expected a number, got '" + value + "'";
        return "";
    };
    if (c == "frames" || c == "seconds") {
        if (w.size() != 2 || !parseScriptNumber(w[1], v) || !(v >= 0)) return "usage: " + c + (c == "frames" ? " N" : " S");
        return fitsInt(c == "frames" ? std::trunc(v) : std::round(v / kFrame)) ? "" : "number out of range: '" + w[1] + "'";
    }
    if (c == "press")
        return (w.size() == 2 && w[1].find('.') != std::string::npos) || (w.size() == 3 && w[1] == "name")
                   ? ""
                   : "usage: press Type.operation | press name NAME";
    if (c == "key") return w.size() == 2 ? "" : "usage: key K";
    if (c == "type") return w.size() == 2 || w.size() == 3 ? "" : "usage: type TARGET TEXT";
    if (c == "set") return w.size() == 3 && parseScriptNumber(w[2], v) ? "" : "usage: set Class.staticField VALUE";
    if (c == "scene") return w.size() == 2 ? "" : "usage: scene NAME";
    if (c == "quit") return w.size() == 1 ? "" : "usage: quit";
    if (c == "print")
        return w.size() == 2 || (w.size() == 3 && (w[1] == "store" || w[1] == "text"))
                   ? ""
                   : "usage: print Class.field | print store \"key\" | print text TARGET";
    if (c == "expect") {
        if (w.size() == 3 && (w[1] == "active" || w[1] == "inactive" || w[1] == "log")) return "";
        if (w.size() == 5 && w[1] == "text")
            return w[3] == "==" || w[3] == "!=" ? "" : "usage: expect text TARGET ==|!= \"...\"";
        if (w.size() == 5 && w[1] == "store") return comparison(w[3], w[4]);
        if (w.size() == 4) return comparison(w[2], w[3]);
        return "usage: expect Class.field OP value | store \"key\" OP value | active TARGET | inactive TARGET | "
               "text TARGET == \"...\" | log \"line\"";
    }
    return "";
}

using CommandFunction = void (*)(PlayScript&, const PlayScript::Line&);
const std::map<std::string, CommandFunction>& builtins() {
    static const std::map<std::string, CommandFunction> table = {
        {"frames", cmdFrames}, {"seconds", cmdFrames}, {"press", cmdPress}, {"key", cmdKey},
        {"type", cmdType},     {"set", cmdSet},        {"scene", cmdScene}, {"expect", cmdExpect},
        {"print", cmdPrint},   {"say", cmdSay},        {"quit", cmdQuit}};
    return table;
}

// True while the command of that name is still the built-in one (a subsystem may replace it).
bool isBuiltin(const std::string& name, const PlayScript::Command& command) {
    const auto it = builtins().find(name);
    const CommandFunction* fn = command.target<CommandFunction>();
    return it != builtins().end() && fn && *fn == it->second;
}

}  // namespace

bool splitWords(const std::string& line, std::vector<std::string>& words) {
    words.clear();
    size_t i = 0;
    while (i < line.size()) {
        while (i < line.size() && (line[i] == ' ' || line[i] == '\t' || line[i] == '\r')) ++i;
        if (i >= line.size()) break;
        std::string word;
        if (line[i] == '"') {
            ++i;
            bool closed = false;
            while (i < line.size()) {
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

std::map<std::string, PlayScript::Command>& PlayScript::commands() {
    static std::map<std::string, Command> table(builtins().begin(), builtins().end());
    return table;
}

void PlayScript::addCommand(const std::string& name, Command command) { commands()[name] = std::move(command); }

namespace {
std::map<std::string, std::vector<PlayScript::Extension>>& extensions() {
    static std::map<std::string, std::vector<PlayScript::Extension>> table;
    return table;
}
}  // namespace

void PlayScript::extendCommand(const std::string& name, Extension extension) {
    extensions()[name].push_back(std::move(extension));
}

PlayScript::PlayScript(Engine& engine, std::ostream& out) : engine_(engine), out_(out) {}

bool PlayScript::parse(const std::string& text, const std::string& fileLabel, std::string& error) {
    file_ = fileLabel;
    lines_.clear();
    std::istringstream in(text);
    std::string raw;
    int number = 0;
    while (std::getline(in, raw)) {
        ++number;
        std::string content = raw;
        // '#' outside quotes starts a comment.
        bool quoted = false;
        for (size_t i = 0; i < content.size(); ++i) {
            if (content[i] == '"') quoted = !quoted;
            if (content[i] == '#' && !quoted) {
                content.resize(i);
                break;
            }
        }
        Line line{number, {}, content};
        if (!splitWords(content, line.words)) {
            error = fileLabel + ":" + std::to_string(number) + ": unclosed quote";
            return false;
        }
        if (line.words.empty()) continue;
        if (!commands().count(line.words[0])) {
            error = fileLabel + ":" + std::to_string(number) + ": unknown command '" + line.words[0] + "'";
            return false;
        }
        if (isBuiltin(line.words[0], commands().at(line.words[0])))
            if (const std::string why = builtinSyntaxError(line); !why.empty()) {
                error = fileLabel + ":" + std::to_string(number) + ": " + why;
                return false;
            }
        const auto first = content.find_first_not_of(" \t");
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
    return parse(buffer.str(), path, error);
}

bool PlayScript::run() {
    for (const Line& line : lines_) {
        if (quit_ || engine_.application().quitRequested()) break;
        bool taken = false;
        if (auto it = extensions().find(line.words[0]); it != extensions().end())
            for (const Extension& extension : it->second)
                if ((taken = extension(*this, line))) break;
        if (!taken) commands().at(line.words[0])(*this, line);
    }
    return failures_ == 0;
}

void PlayScript::runFrames(int count) {
    for (int i = 0; i < count && !engine_.application().quitRequested(); ++i) engine_.frame(kFrame);
}

void PlayScript::fail(const Line& line, const std::string& message) {
    ++failures_;
    out_ << file_ << ":" << line.number << ": " << message << '\n';
}

GameObject* PlayScript::resolveTarget(const std::string& target, std::string& why) {
    World& world = engine_.world();
    if (GameObject* o = world.findIncludingInactive(target)) return o;
    const auto dot = target.find('.');
    if (dot != std::string::npos) {
        const std::string type = target.substr(0, dot), fieldName = target.substr(dot + 1);
        const TypeInfo* info = engine_.registry().find(type);
        const FieldInfo* field = info ? info->field(fieldName) : nullptr;
        if (!info) return why = "no component type '" + type + "'", nullptr;
        if (!field || !field->isReference || field->isArray)
            return why = type + " has no reference field '" + fieldName + "'", nullptr;
        for (Component* c : world.components()) {
            if (c->typeInfo() != info || !c->isActiveAndEnabled()) continue;
            GameObject* o = field->targets(*c).front();
            if (!o) why = type + "." + fieldName + " points at nothing";
            return o;
        }
        return why = "no active " + type, nullptr;
    }
    why = "no object named '" + target + "'";
    return nullptr;
}

}  // namespace av
