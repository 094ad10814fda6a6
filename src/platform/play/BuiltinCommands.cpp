// The play-script commands every engine has, each declared once: name, usage, the check of
// its line when the script is read, and what it does when it runs.
#include <cmath>
#include <ostream>

#include "platform/app/Engine.hpp"
#include "platform/play/PlayScript.hpp"
#include "platform/schema/ComponentRegistry.hpp"
#include "platform/ui/Button.hpp"
#include "platform/ui/Widgets.hpp"

namespace av {

namespace {

using Line = PlayLine;

// The float reading wins unless it is zero; then the int reading is returned. A key holding the
// int 5 gives 0 as a float and so comes back as 5, while a float key holding zero gives 0 either
// way.
double storeValue(Engine& e, const std::string& key) {
    // A key reads as its own type only; the other reads as 0.
    const float f = e.store().getFloat(key);
    return f != 0.0f ? f : static_cast<double>(e.store().getInt(key));
}

// Looks for the kinds of text component in a fixed order, so on an object with both a Text and an
// InputField the Text is what scripts see. The pointer goes straight to the component's own
// string, so use it before anything can change or destroy the object.
const std::string* widgetText(GameObject& o) {
    if (auto* t = o.getComponent<Text>()) return &t->text;
    if (auto* t = o.getComponent<TextMesh>()) return &t->text;
    if (auto* t = o.getComponent<InputField>()) return &t->text;
    return nullptr;
}

// Records the failure itself when the name is unknown, so callers just return on nullptr; failing
// again would count the line twice.
const SharedField* sharedField(PlayScript& s, const Line& l, const std::string& name) {
    const SharedField* f = s.engine().registry().shared(name);
    if (!f) s.fail(l, "no shared field '" + name + "'");
    return f;
}

// The '#' alone separates the two field forms: "NAME#Type.field" and "#Type.field" are looked up
// on a component, "Class.field" in the registry's shared fields.
bool isInstanceField(const std::string& word) { return word.find('#') != std::string::npos; }

// "frames N" counts frames; "seconds S" rounds to whole frames.
bool frameCount(const Line& l, double& frames, std::string& why) {
    double v = 0;
    // Written as !(v >= 0) rather than v < 0 so that NaN, which std::stod reads from "nan", is
    // turned away too. These cases leave why empty, and the reader then shows the usage.
    if (l.words.size() != 2 || !parseScriptNumber(l.words[1], v) || !(v >= 0)) return false;
    // A part frame is dropped for "frames" ("frames 2.9" runs 2) but goes to the nearest whole
    // frame for "seconds".
    frames = l.words[0] == "frames" ? std::trunc(v) : std::round(v / kFrame);
    if (fitsInt(frames)) return true;
    why = "number out of range: '" + l.words[1] + "'";
    return false;
}

// Works the count out again from the words, since the check made at reading time keeps no result.
// The range test in frameCount is what makes the cast to int sound.
void runFrames(PlayScript& s, const Line& l) {
    double frames = 0;
    std::string why;
    if (frameCount(l, frames, why)) s.runFrames(static_cast<int>(frames));
}

// `first` is the index of the word after "press": 1 in `press Shop.buy`, 3 in `expect refused
// press Shop.buy`. A lone word must hold a dot, because pressTarget splits it there into type and
// operation.
bool pressShape(const Line& l, size_t first) {
    const auto& w = l.words;
    return (w.size() == first + 1 && w[first].find('.') != std::string::npos) ||
           (w.size() == first + 2 && w[first] == "name");
}

void runPress(PlayScript& s, const Line& l) {
    std::string why;
    Button* button = s.pressTarget(l, 1, why);
    if (!button) return s.fail(l, why);
    // The press is queued, not carried out here, so one frame is run before the script's next
    // line.
    s.engine().queuePress(*button);
    s.runFrames(1);
}

void runType(PlayScript& s, const Line& l) {
    std::string why;
    GameObject* o = s.resolveTarget(l.words[1], why);
    InputField* field = o ? o->getComponent<InputField>() : nullptr;
    // Two causes share this line: with no object, why already holds resolveTarget's reason; with
    // an object but no field, why is still empty and the message is made here.
    if (!field) return s.fail(l, o ? "'" + l.words[1] + "' has no input field" : why);
    // A line of two words empties the field, just as an explicit "" does.
    field->setText(l.words.size() == 3 ? l.words[2] : "");
}

void runSet(PlayScript& s, const Line& l) {
    const SharedField* f = sharedField(s, l, l.words[1]);
    double v = 0;
    if (!f) return;
    // The result can be ignored because the line's check has already parsed this same word.
    // Whether the value fits is tested here instead, as that depends on the field, which is looked
    // up when the line runs.
    parseScriptNumber(l.words[2], v);
    if (!f->fits(v)) return s.fail(l, "number out of range for " + l.words[1] + ": '" + l.words[2] + "'");
    f->set(v);
}

void runScene(PlayScript& s, const Line& l) {
    if (!s.engine().scenes().exists(l.words[1])) return s.fail(l, "no scene '" + l.words[1] + "'");
    s.engine().scenes().loadScene(l.words[1]);
    // The loader's error is read after this frame, not straight after loadScene.
    s.runFrames(1);
    // A file that does not load leaves the scene shown running; the line fails with the loader's reason.
    if (const std::string& error = s.engine().scenes().lastError(); !error.empty())
        s.fail(l, "scene '" + l.words[1] + "' not loaded: " + error);
}

// expect Class.field OP value | expect NAME#Type.field OP value
bool checkExpectField(const Line& l, std::string& why) {
    // A wrong word count leaves why empty, which gives the usage message; the tests below put
    // their own reason in it.
    if (l.words.size() != 4) return false;
    if (!comparisonWord(l, 2, why)) return false;
    // A text field compares as text, with == or != only.
    if (isInstanceField(l.words[1]) && (l.words[2] == "==" || l.words[2] == "!=")) return true;
    // Reached by shared fields with whatever comparison, and by instance fields with an ordering
    // such as "<". So `expect Shop.coins == many` stops the script at reading, while `expect
    // Sign#Text.text == many` is let through.
    return numberWord(l, 3, why);
}

// The field's type is not known until the component is found, so the form of the comparison is
// chosen here from the JSON value that write() gives: text first, then numbers and booleans, and
// anything else fails the line.
void expectInstanceField(PlayScript& s, const Line& l) {
    const auto& w = l.words;
    const FieldInfo* field = nullptr;
    std::string why;
    Component* c = s.resolveField(w[1], field, why);
    if (!c) return s.fail(l, why);
    const Json value = field->write(*c);
    if (value.is_string()) {
        const std::string text = value.get<std::string>();
        // An ordering gets past the line's check when its right side is a number, as in `< 5`, so
        // a text field has to refuse it here.
        if (w[2] != "==" && w[2] != "!=") return s.fail(l, w[1] + " is a text: compare it with == or !=");
        // Fails when equality and the wish for equality differ. With text "a", `!= b` gives false
        // against false and holds; `== b` gives false against true and fails.
        if ((text == w[3]) != (w[2] == "=="))
            s.fail(l, "expected " + w[1] + " " + w[2] + " \"" + w[3] + "\", got \"" + text + "\"");
        return;
    }
    if (!value.is_number() && !value.is_boolean())
        return s.fail(l, w[1] + " holds a " + field->typeDescription + ", not a number or a text");
    // Booleans become 1 or 0, matching how parseScriptNumber reads "true" and "false", so `==
    // true` works on them.
    const double actual = value.is_boolean() ? (value.get<bool>() ? 1.0 : 0.0) : value.get<double>();
    // The last argument asks for comparison at float precision, which is wanted for fractional
    // values but would lose digits of large integers.
    s.expectNumber(l, w[1], actual, 2, value.is_number_float());
}

void runExpectField(PlayScript& s, const Line& l) {
    const auto& w = l.words;
    if (isInstanceField(w[1])) return expectInstanceField(s, l);
    const SharedField* f = sharedField(s, l, w[1]);
    if (!f) return;
    // Floats compare as the game holds them, so "== 999.5" means the float 999.5.
    s.expectNumber(l, w[1], f->get(), 2, f->kind == SharedField::Kind::Float);
}

// Serves both `expect active` and `expect inactive`; the line's second word says which state is
// wanted. An inactive object can still be found by name, so the test can tell "inactive" from "not
// there".
void runExpectActive(PlayScript& s, const Line& l) {
    const auto& w = l.words;
    std::string why;
    GameObject* o = s.resolveTarget(w[2], why);
    if (!o) return s.fail(l, why);
    const bool want = w[1] == "active";
    if (o->activeInHierarchy() != want)
        s.fail(l, "expected '" + w[2] + "' " + w[1] + ", it is " + (want ? "inactive" : "active"));
}

void runExpectLog(PlayScript& s, const Line& l) {
    const auto& w = l.words;
    // Three words ask whether the line is there at all. Otherwise the check has made sure of six,
    // as in `expect log "saved" count >= 2`, with the comparison at index 4 and the number at 5.
    if (w.size() == 3) {
        if (!s.engine().log().contains(w[2])) s.fail(l, "expected the log to have the line \"" + w[2] + "\"");
        return;
    }
    s.expectNumber(l, "the line \"" + w[2] + "\" in the log", static_cast<double>(s.engine().log().count(w[2])), 4);
}

void runExpectText(PlayScript& s, const Line& l) {
    const auto& w = l.words;
    std::string why;
    GameObject* o = s.resolveTarget(w[2], why);
    if (!o) return s.fail(l, why);
    const std::string* text = widgetText(*o);
    if (!text) return s.fail(l, "'" + w[2] + "' shows no text");
    // The check lets through no comparison but == and !=, so at most one of these two tests can
    // fail the line. The match is exact, case and spaces included.
    if (w[3] == "==" && *text != w[4]) s.fail(l, "expected text \"" + w[4] + "\", got \"" + *text + "\"");
    if (w[3] == "!=" && *text == w[4]) s.fail(l, "expected a text other than \"" + w[4] + "\"");
}

void runExpectStore(PlayScript& s, const Line& l) {
    const auto& w = l.words;
    if (w.size() == 4) {
        const bool has = s.engine().store().hasKey(w[3]);
        // A present key with "missing" gives true against false and fails. The message can be
        // built from has alone, since what was expected is its opposite.
        if (has != (w[2] == "has"))
            s.fail(l, "expected the store " + std::string(has ? "not to have" : "to have") + " the key \"" + w[3] + "\"");
        return;
    }
    // In the five-word form the key is at index 2, the comparison at 3 and the number at 4.
    s.expectNumber(l, "store \"" + w[2] + "\"", storeValue(s.engine(), w[2]), 3);
}

void runExpectCount(PlayScript& s, const Line& l) {
    size_t count = 0;
    for (const auto& o : s.engine().world().objects())
        if (o->name() == l.words[2] && !o->beingDestroyed()) ++count;
    s.expectNumber(l, "the count of objects named '" + l.words[2] + "'", static_cast<double>(count), 3);
}

// Turns pressTarget round: a null result passes, whatever the reason, be it a press guard or the
// lack of a pressable button. Nothing is queued and no frame runs, so the line leaves the game as
// it was.
void runExpectRefusedPress(PlayScript& s, const Line& l) {
    std::string why;
    if (Button* button = s.pressTarget(l, 3, why))
        s.fail(l, "expected the press to be refused, the button on '" + button->gameObject().name() + "' takes it");
}

// A name that cannot be resolved counts as a failure, though the command otherwise just prints.
void printField(PlayScript& s, const Line& l) {
    const std::string& what = l.words[1];
    if (!isInstanceField(what)) {
        if (const SharedField* f = sharedField(s, l, what)) s.out() << what << " = " << scriptValueText(f->get()) << '\n';
        return;
    }
    const FieldInfo* field = nullptr;
    std::string why;
    Component* c = s.resolveField(what, field, why);
    if (!c) return s.fail(l, why);
    const Json value = field->write(*c);
    // Numbers go through scriptValueText so they look as they do in failure messages; other values
    // are dumped as JSON, so a text is printed with quotes and escapes.
    s.out() << what << " = " << (value.is_number() ? scriptValueText(value.get<double>()) : value.dump()) << '\n';
}

void printText(PlayScript& s, const Line& l) {
    const auto& w = l.words;
    std::string why;
    GameObject* o = s.resolveTarget(w[2], why);
    const std::string* text = o ? widgetText(*o) : nullptr;
    if (!text) return s.fail(l, o ? "'" + w[2] + "' shows no text" : why);
    s.out() << w[2] << " = \"" << *text << "\"\n";
}

}  // namespace

// Called from the PlayCommands constructor, so these entries are in place before other code adds
// or replaces some. In the checks below, the counts and indexes given to wordsOf include the
// command word itself, at index 0.
void registerBuiltinCommands(PlayCommands& commands) {
    const auto checkFrames = [](const Line& l, std::string& why) {
        // The count is thrown away; frameCount is run here just for its verdict and its reason.
        double frames = 0;
        return frameCount(l, frames, why);
    };
    commands.add({"frames", "N", checkFrames, runFrames});
    commands.add({"seconds", "S", checkFrames, runFrames});
    commands.add({"press", "Type.operation | press name NAME", [](const Line& l, std::string&) { return pressShape(l, 1); },
                  runPress});
    commands.add({"key", "K", wordsOf(2), [](PlayScript& s, const Line& l) {
                      s.engine().input().tapKey(l.words[1]);
                      s.runFrames(1);
                  }});
    commands.add({"type", "TARGET TEXT", [](const Line& l, std::string&) { return l.words.size() == 2 || l.words.size() == 3; },
                  runType});
    commands.add({"set", "Class.staticField VALUE",
                  [](const Line& l, std::string&) {
                      double v = 0;
                      return l.words.size() == 3 && parseScriptNumber(l.words[2], v);
                  },
                  runSet});
    commands.add({"scene", "NAME", wordsOf(2), runScene});
    commands.add({"say", "TEXT", nullptr, [](PlayScript& s, const Line& l) {
                      // Prints from the raw line, not the words, so quotes and inner spacing
                      // survive. One blank after the command is dropped, so with two the second is
                      // printed; a bare `say` prints an empty line.
                      const auto space = l.raw.find_first_of(" \t");
                      s.out() << (space == std::string::npos ? "" : l.raw.substr(space + 1)) << '\n';
                  }});
    commands.add({"quit", "", wordsOf(1), [](PlayScript& s, const Line&) { s.requestQuit(); }});

    // This own form is taken when the second word names none of the subjects below, so a subject's
    // name hides a field spelt the same.
    commands.add({"expect", "Class.field OP value | expect NAME#Type.field OP value", checkExpectField, runExpectField});
    commands.addSubject("expect", {"store", "\"key\" OP value | expect store has|missing \"key\"",
                                   [](const Line& l, std::string& why) {
                                       // Four words can be just the has/missing form; other
                                       // lengths go to the five-word comparison. The comparison is
                                       // at index 3 and the number at 4.
                                       if (l.words.size() == 4) return l.words[2] == "has" || l.words[2] == "missing";
                                       return wordsOf(5, {4}, 3)(l, why);
                                   },
                                   runExpectStore});
    commands.addSubject("expect", {"active", "TARGET", wordsOf(3), runExpectActive});
    commands.addSubject("expect", {"inactive", "TARGET", wordsOf(3), runExpectActive});
    commands.addSubject("expect", {"text", "TARGET ==|!= \"...\"",
                                   [](const Line& l, std::string&) {
                                       return l.words.size() == 5 && (l.words[3] == "==" || l.words[3] == "!=");
                                   },
                                   runExpectText});
    commands.addSubject("expect", {"log", "\"line\" [count OP N]",
                                   [](const Line& l, std::string& why) {
                                       if (l.words.size() == 3) return true;
                                       // "count" is compared before wordsOf runs, so a different
                                       // word there gives the usage and not a complaint about the
                                       // number.
                                       return l.words.size() == 6 && l.words[3] == "count" && wordsOf(6, {5}, 4)(l, why);
                                   },
                                   runExpectLog});
    commands.addSubject("expect", {"count", "NAME OP N", wordsOf(5, {4}, 3), runExpectCount});
    // Word 2 must be "press", and the length is tested before it is read; pressShape then judges
    // the rest from index 3.
    commands.addSubject("expect", {"refused", "press Type.operation | expect refused press name NAME",
                                   [](const Line& l, std::string&) { return l.words.size() > 2 && l.words[2] == "press" && pressShape(l, 3); },
                                   runExpectRefusedPress});

    commands.add({"print", "Class.field | print NAME#Type.field", wordsOf(2), printField});
    commands.addSubject("print", {"store", "\"key\"", wordsOf(3), [](PlayScript& s, const Line& l) {
                                      s.out() << "store \"" << l.words[2]
                                              << "\" = " << scriptValueText(storeValue(s.engine(), l.words[2])) << '\n';
                                  }});
    commands.addSubject("print", {"text", "TARGET", wordsOf(3), printText});
}

}  // namespace av
