#pragma once
// Play scripts drive a run from a text file, one command a line, '#' starts a comment:
//
//   frames N | seconds S            run that long
//   press Type.operation            press the first active, enabled button that calls it, then run a frame
//   press name NAME                 press the button on the object named NAME, then run a frame
//   key K                           key K goes down in the next frame (which this runs)
//   type TARGET TEXT                set the text of the input field on TARGET
//   set Class.staticField VALUE     set a shared static of the game
//   scene NAME                      load a scene (runs the frame that loads it)
//   expect EXPR                     Class.field OP value | store "key" OP value | active TARGET |
//                                   inactive TARGET | text TARGET == "..." | log "line"
//   print EXPR                      Class.field | store "key" | text TARGET: writes "what = value"
//   say TEXT                        writes the text
//   quit
//
// TARGET is NAME (the first object of that name) or Type.field (what the reference field of
// the first active component of that type points at). OP is ==, !=, <, <=, > or >=.
#include <functional>
#include <iosfwd>
#include <map>
#include <string>
#include <vector>

namespace av {

class Engine;
class GameObject;

class PlayScript {
public:
    struct Line {
        int number;
        std::vector<std::string> words;  // quoted words come without their quotes
        std::string raw;
    };
    // A command runs one line; it reports failures through fail().
    using Command = std::function<void(PlayScript&, const Line&)>;

    PlayScript(Engine& engine, std::ostream& out);

    // Parses the whole file first; false with "file:line: cause" on a syntax error.
    bool parse(const std::string& text, const std::string& fileLabel, std::string& error);
    bool parseFile(const std::string& path, std::string& error);
    // Runs every line (or until quit); true when every expect held.
    bool run();

    // Later subsystems add their own commands.
    static void addCommand(const std::string& name, Command command);
    // Or take some lines of an existing one ("expect fuel < 10"): the extension returns true
    // when the line was its own; every other line runs the command as before.
    using Extension = std::function<bool(PlayScript&, const Line&)>;
    static void extendCommand(const std::string& name, Extension extension);

    Engine& engine() { return engine_; }
    std::ostream& out() { return out_; }
    void runFrames(int count);
    void fail(const Line& line, const std::string& message);
    GameObject* resolveTarget(const std::string& target, std::string& why);
    int failures() const { return failures_; }
    bool quitRequested() const { return quit_; }
    void requestQuit() { quit_ = true; }

private:
    static std::map<std::string, Command>& commands();
    Engine& engine_;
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
