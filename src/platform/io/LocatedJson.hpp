#pragma once
#include <filesystem>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/schema/TypeInfo.hpp"

namespace av {

// A parsed JSON file that remembers the line of every value, found by JSON pointer
// ("/objects/0/name"). Each value keeps only its own step, never its whole pointer, so the
// memory stays in proportion to the file however deep it nests.
struct LocatedJson {
    // Deeper files are refused: the loaders walk them recursively, and no scene needs more.
    static constexpr int kMaxDepth = 100;

    std::string file;
    Json root;

    // The line of the value at pointer, or of its nearest located parent.
    int lineOf(const std::string& pointer) const;

    // Node 0 is the root; a child is found by its parent's index and its own step.
    std::vector<int> lines;
    std::unordered_map<std::string, int> children;  // "<parent index>/<step>" -> node index
    int child(int parent, std::string_view step) const;
    int addChild(int parent, std::string_view step, int line);
};

// Parses text; false with "file:line: cause" in error on a syntax error or too deep a nesting.
bool parseLocatedJson(const std::string& text, const std::string& file, LocatedJson& out, std::string& error);
bool readLocatedJson(const std::filesystem::path& path, LocatedJson& out, std::string& error);

// "/" and "~" escaped as a JSON pointer step.
std::string pointerStep(std::string_view key);

}  // namespace av
