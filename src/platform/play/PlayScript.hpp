#pragma once
// Play scripts drive a run from a text file, one command a line; a word starting with '#'
// starts a comment:
//
//   frames N | seconds S            run that long
//   press Type.operation            press the first active, enabled button that calls it, then run a frame
//   press name NAME                 press the button on the object named NAME, then run a frame
//   key K                           key K goes down in the next frame (which this runs)
//   type TARGET TEXT                set the text of the input field on TARGET
//   set Class.staticField VALUE     set a shared static of the game
//   scene NAME                      load a scene (runs the frame that loads it)
//   expect EXPR                     Class.field OP value | NAME#Type.field OP value | store "key" OP value |
//                                   store has|missing "key" | active TARGET | inactive TARGET |
//                                   text TARGET ==|!= "..." | log "line" [count OP N] | count NAME OP N |
//                                   refused press ... ; the subsystems add more (money, gps, fuel, …)
//   print EXPR                      Class.field | NAME#Type.field | store "key" | text TARGET: writes "what = value"
//   say TEXT                        writes the text
//   quit
//
// TARGET is NAME (the first object of that name) or Type.field (what the reference field of
// the first active component of that type points at). NAME#Type.field is a field of the
// component Type on the object NAME; #Type.field that of the first active Type. OP is ==, !=,
// <, <=, > or >=. The commands are declared in a PlayCommands table (PlayCommands.hpp).
#include <functional>
#include <iosfwd>
#include <map>
#include <string>
#include <vector>

#include "platform/play/PlayCommands.hpp"

namespace av {

class Button;
class Component;
class Engine;
struct FieldInfo;
class GameObject;

class PlayScript {
public:
    using Line = PlayLine;

    PlayScript(Engine& engine, std::ostream& out, const PlayCommands& commands);

    // Parses the whole file first; false with "file:line: cause" on a syntax error.
    bool parse(const std::string& text, const std::string& fileLabel, std::string& error);
    bool parseFile(const std::string& path, std::string& error);
    // Runs every line (or until quit); true when every expect held.
    bool run();

    Engine& engine() { return engine_; }
    std::ostream& out() { return out_; }
    void runFrames(int count);
    void fail(const Line& line, const std::string& message);
    GameObject* resolveTarget(const std::string& target, std::string& why);
    // The component a NAME#Type.field or #Type.field names (null with why), and its field.
    Component* resolveField(const std::string& path, const FieldInfo*& field, std::string& why);
    // The button the press in the line's words from `first` on would press ("Type.operation"
    // or "name NAME"); null with why when none would take it or a press is refused just now.
    Button* pressTarget(const Line& line, size_t first, std::string& why);
    // Fails the line unless `actual OP value` holds, OP and value the words at opWord and
    // opWord + 1: "expected WHAT OP value, got actual". A float compares with the value read as
    // a float, the way the game holds it.
    void expectNumber(const Line& line, const std::string& what, double actual, size_t opWord, bool asFloat = false);
    int failures() const { return failures_; }
    bool quitRequested() const { return quit_; }
    void requestQuit() { quit_ = true; }

private:
    Engine& engine_;
    const PlayCommands& commands_;
    std::ostream& out_;
    std::string file_;
    std::vector<Line> lines_;
    int failures_ = 0;
    bool quit_ = false;
};

// For the commands subsystems add, so every command reads and compares values alike:
// a number (true/false read as 1/0); OP one of == != < <= > >= (false for any other);
// a value as the script's messages show it.
bool parseScriptNumber(const std::string& text, double& value);
bool scriptComparison(double actual, const std::string& op, double expected, bool& holds);
std::string scriptValueText(double value);

// Splits a line into words; "quoted text" stays one word. False on an unclosed quote.
bool splitWords(const std::string& line, std::vector<std::string>& words);

}  // namespace av
