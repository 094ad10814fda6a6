#pragma once
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

#include "platform/scene/Ref.hpp"

namespace av {

class Log;

// The engine's record of failed steps: the first occurrence of each distinct failure of a
// component is logged with component, step and reason; repeats are only counted.
class FailureLog {
public:
    explicit FailureLog(Log& log) : log_(log) {}

    void report(const Object* component, const std::string& componentName, const std::string& objectName,
                const char* step, const std::string& reason);
    size_t distinctFailures() const { return counts_.size() + retired_.size(); }
    uint64_t totalFailures() const;
    // One line per failure that repeated, with its count (written at quit).
    void writeSummary();

private:
    struct Entry {
        std::string text;
        uint64_t count = 0;
        std::weak_ptr<void> owner;  // the component that failed; another may later live at its address
    };
    Log& log_;
    std::map<std::tuple<const void*, std::string, std::string>, Entry> counts_;
    std::vector<Entry> retired_;  // failures of components that are gone
};

}  // namespace av
