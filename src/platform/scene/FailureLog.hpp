#pragma once
#include <cstdint>
#include <map>
#include <string>
#include <tuple>

namespace av {

class Log;

// The engine's record of failed steps: the first occurrence of each distinct failure of a
// component is logged with component, step and reason; repeats are only counted.
class FailureLog {
public:
    explicit FailureLog(Log& log) : log_(log) {}

    void report(const void* component, const std::string& componentName, const std::string& objectName,
                const char* step, const std::string& reason);
    size_t distinctFailures() const { return counts_.size(); }
    uint64_t totalFailures() const;
    // One line per failure that repeated, with its count (written at quit).
    void writeSummary();

private:
    struct Entry {
        std::string text;
        uint64_t count = 0;
    };
    Log& log_;
    std::map<std::tuple<const void*, std::string, std::string>, Entry> counts_;
};

}  // namespace av
