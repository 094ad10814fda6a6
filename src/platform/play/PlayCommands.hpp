#pragma once
// The table of play-script commands. Each command is declared once: its name, its usage, the
// check of its line's shape made when a script is read (so a malformed line stops the script
// before anything plays, with file and line), and what it does when the line runs.
//
// A command may have subjects, chosen by the line's second word: `expect fuel OP L` is the
// subject "fuel" of `expect`, added by the vehicle code. A line whose second word names no
// subject goes to the command's own form (`expect Class.field OP value`), if it has one.
// Older spellings stay readable as aliases: `expect-money-change OP V` reads as
// `expect money change OP V`.
#include <functional>
#include <map>
#include <string>
#include <vector>

namespace av {

class PlayScript;

struct PlayLine {
    int number = 0;
    std::vector<std::string> words;  // quoted words come without their quotes
    std::string raw;
};

struct PlayCommand {
    // The line's first word, or for a subject its second.
    std::string name;
    // The words after the name(s), as the usage message shows them: "N" for "frames N",
    // "OP L" for "expect fuel OP L"; alternatives separated by " | " and spelt whole after the
    // first ("Type.operation | press name NAME").
    std::string usage;
    // False when the line is malformed; `why` left empty reads "usage: …". What the line
    // names (objects, fields, scenes) is looked up when it runs, not here.
    std::function<bool(const PlayLine&, std::string& why)> check;
    // Runs a well-formed line; reports failures through PlayScript::fail.
    std::function<void(PlayScript&, const PlayLine&)> run;
};

class PlayCommands {
public:
    // A reason to refuse every press just now ("an ad covers the screen …"); empty when none.
    using PressGuard = std::function<std::string(PlayScript&)>;

    // With the built-in commands (frames, press, expect, print, …).
    PlayCommands();

    // A command of its own; a later one of the same name replaces it.
    void add(PlayCommand command);
    // A subject of an existing command, chosen by the line's second word.
    void addSubject(const std::string& command, PlayCommand subject);
    // An older spelling: a line whose first words are `from` reads as if they were `to`.
    void addAlias(std::vector<std::string> from, std::vector<std::string> to);
    void addPressGuard(const std::string& name, PressGuard guard);

    // Rewrites an alias in the line, finds its command and checks its shape. Empty when the
    // line is well formed, else the cause ("unknown command 'jump'", "usage: key K").
    std::string read(PlayLine& line) const;
    // Runs a line read() took.
    void run(PlayScript& script, const PlayLine& line) const;
    // Why a press is refused just now; empty when none is.
    std::string pressRefusal(PlayScript& script) const;
    // Every form the command takes, its subjects by name: "usage: expect Class.field OP value | store … | active … | …".
    std::string usage(const std::string& command) const;
    bool has(const std::string& command) const { return commands_.count(command) != 0; }


private:
    struct Entry {
        PlayCommand own;                    // no run: the command has subjects only
        std::vector<PlayCommand> subjects;  // in the order added
    };
    const PlayCommand* choose(const PlayLine& line, const Entry*& entry) const;
    std::string subjectUsage(const std::string& command, const PlayCommand& subject) const;

    std::map<std::string, Entry> commands_;
    std::vector<std::pair<std::vector<std::string>, std::vector<std::string>>> aliases_;
    std::map<std::string, PressGuard> pressGuards_;
};

// For the checks of commands, so every command reads its words alike. Each returns false and
// says why when the word is not what the usage asks.
bool isComparison(const std::string& op);
bool numberWord(const PlayLine& line, size_t word, std::string& why);      // "expected a number, got 'x'"
bool comparisonWord(const PlayLine& line, size_t word, std::string& why);  // "unknown comparison 'x'"
// The common shape: exactly `count` words, the words at `numbers` numbers, and the word at
// `op` (when not 0) a comparison.
std::function<bool(const PlayLine&, std::string&)> wordsOf(size_t count, std::vector<size_t> numbers = {}, size_t op = 0);

}  // namespace av
