/*
 * Finds the command that a script line belongs to, checks the line's shape and runs it. A line
 * goes through read() first, which may rewrite its words from an alias, and the rewritten line is
 * later given to run(). Both pick the command with choose(), so they agree as long as the table is
 * not changed in between. Press guards are kept apart from the commands and are asked when a
 * script looks for a button to press.
 */
#include "platform/play/PlayCommands.hpp"

#include "platform/play/PlayScript.hpp"

namespace av {

// Defined in BuiltinCommands.cpp; its signature has to be kept the same in both places.
void registerBuiltinCommands(PlayCommands& commands);

PlayCommands::PlayCommands() { registerBuiltinCommands(*this); }

// Replaces just the command's own form; subjects added earlier under this name stay. The name is
// copied first because the command is moved from.
void PlayCommands::add(PlayCommand command) {
    const std::string name = command.name;
    commands_[name].own = std::move(command);
}

// The command need not exist yet: the entry is then made with a name but no run, and a line that
// fits none of its subjects gets the usage message. A subject of the same name is replaced in
// place, keeping its position in that message.
void PlayCommands::addSubject(const std::string& command, PlayCommand subject) {
    Entry& entry = commands_[command];
    if (entry.own.name.empty()) entry.own.name = command;
    for (PlayCommand& s : entry.subjects)
        if (s.name == subject.name) return void(s = std::move(subject));
    entry.subjects.push_back(std::move(subject));
}

// The order of aliases matters because read() takes the first that matches; replacing one keeps
// its place.
void PlayCommands::addAlias(std::vector<std::string> from, std::vector<std::string> to) {
    for (auto& alias : aliases_)
        if (alias.first == from) return void(alias.second = std::move(to));
    aliases_.emplace_back(std::move(from), std::move(to));
}

void PlayCommands::addPressGuard(const std::string& name, PressGuard guard) { pressGuards_[name] = std::move(guard); }

std::string PlayCommands::subjectUsage(const std::string& command, const PlayCommand& subject) const {
    return command + " " + subject.name + (subject.usage.empty() ? "" : " " + subject.usage);
}

std::string PlayCommands::usage(const std::string& command) const {
    const auto it = commands_.find(command);
    if (it == commands_.end()) return "unknown command '" + command + "'";
    const Entry& entry = it->second;
    // Without a run there is no own form to show, just the subjects.
    std::string forms = entry.own.run ? entry.own.usage : "";
    for (const PlayCommand& s : entry.subjects)
        forms += (forms.empty() ? "" : " | ") + s.name + (s.usage.empty() ? "" : " …");
    return "usage: " + command + (forms.empty() ? "" : " " + forms);
}

// Gives two answers: a null entry means an unknown command, while an entry with a null result
// means a known one with no form for this line. The line must have at least one word. The pointers
// lead into the table and may dangle once it is changed.
const PlayCommand* PlayCommands::choose(const PlayLine& line, const Entry*& entry) const {
    const auto it = commands_.find(line.words[0]);
    entry = it == commands_.end() ? nullptr : &it->second;
    if (!entry) return nullptr;
    if (line.words.size() > 1)
        for (const PlayCommand& s : entry->subjects)
            if (s.name == line.words[1]) return &s;
    return entry->own.run ? &entry->own : nullptr;
}

std::string PlayCommands::read(PlayLine& line) const {
    for (const auto& [from, to] : aliases_) {
        // The length is tested first, since std::equal would otherwise read past the line's last
        // word.
        if (line.words.size() < from.size() || !std::equal(from.begin(), from.end(), line.words.begin())) continue;
        line.words.erase(line.words.begin(), line.words.begin() + static_cast<long>(from.size()));
        line.words.insert(line.words.begin(), to.begin(), to.end());
        // One rewrite at most: the new words are not matched against the aliases again, so aliases
        // cannot loop or chain.
        break;
    }
    const Entry* entry = nullptr;
    const PlayCommand* command = choose(line, entry);
    if (!entry) {
        // "gps" alone is no command, but "gps print" is an older spelling of one.
        std::string forms;
        for (const auto& alias : aliases_)
            if (alias.first.size() > 1 && alias.first[0] == line.words[0])
                forms += (forms.empty() ? "" : " | ") + alias.first[0] + " " + alias.first[1] + " …";
        return forms.empty() ? "unknown command '" + line.words[0] + "'" : "usage: " + forms;
    }
    if (!command) return usage(line.words[0]);
    std::string why;
    // A reason from the check is passed on as it is; an empty one becomes the usage of the form
    // that was chosen, own or subject.
    if (command->check && !command->check(line, why))
        return why.empty() ? (command == &entry->own ? usage(line.words[0]) : "usage: " + subjectUsage(line.words[0], *command))
                           : why;
    return "";
}

void PlayCommands::run(PlayScript& script, const PlayLine& line) const {
    const Entry* entry = nullptr;
    if (const PlayCommand* command = choose(line, entry)) command->run(script, line);
}

// Guards are asked in the order of their names, and the first reason given wins.
std::string PlayCommands::pressRefusal(PlayScript& script) const {
    for (const auto& [name, guard] : pressGuards_)
        if (std::string why = guard(script); !why.empty()) return why;
    return "";
}

// Keep this list in step with scriptComparison, or a line will pass its check and then fail when
// it runs.
bool isComparison(const std::string& op) {
    return op == "==" || op == "!=" || op == "<" || op == "<=" || op == ">" || op == ">=";
}

bool numberWord(const PlayLine& line, size_t word, std::string& why) {
    double v = 0;
    if (word < line.words.size() && parseScriptNumber(line.words[word], v)) return true;
    why = "expected a number, got '" + (word < line.words.size() ? line.words[word] : std::string()) + "'";
    return false;
}

bool comparisonWord(const PlayLine& line, size_t word, std::string& why) {
    if (word < line.words.size() && isComparison(line.words[word])) return true;
    why = "unknown comparison '" + (word < line.words.size() ? line.words[word] : std::string()) + "'";
    return false;
}

std::function<bool(const PlayLine&, std::string&)> wordsOf(size_t count, std::vector<size_t> numbers, size_t op) {
    // The captures are copies because the returned function outlives this call. The comparison is
    // tested before the numbers, so a line wrong in both reports the comparison.
    return [count, numbers = std::move(numbers), op](const PlayLine& l, std::string& why) {
        if (l.words.size() != count) return false;
        if (op && !comparisonWord(l, op, why)) return false;
        for (size_t n : numbers)
            if (!numberWord(l, n, why)) return false;
        return true;
    };
}

}  // namespace av
