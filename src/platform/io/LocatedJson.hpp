#pragma once
#include <filesystem>
#include <string>
#include <unordered_map>

#include "platform/schema/TypeInfo.hpp"

namespace av {

// A parsed JSON file that remembers the line of every value, by JSON pointer ("/objects/0/name").
struct LocatedJson {
    std::string file;
    Json root;
    std::unordered_map<std::string, int> lines;

    // The line of the value at pointer, or of its nearest located parent.
    int lineOf(const std::string& pointer) const;
};

// Parses text; false with "file:line: cause" in error on a syntax error.
bool parseLocatedJson(const std::string& text, const std::string& file, LocatedJson& out, std::string& error);
bool readLocatedJson(const std::filesystem::path& path, LocatedJson& out, std::string& error);

// "/" and "~" escaped as a JSON pointer step.
std::string pointerStep(std::string_view key);

}  // namespace av
