#include "platform/scene/FailureLog.hpp"

#include "platform/app/Log.hpp"

namespace av {

void FailureLog::report(const void* component, const std::string& componentName, const std::string& objectName,
                        const char* step, const std::string& reason) {
    auto& entry = counts_[{component, step, reason}];
    if (entry.count++ == 0) {
        entry.text = componentName + " on '" + objectName + "' failed in " + step + ": " + reason;
        log_.write(entry.text);
    }
}

uint64_t FailureLog::totalFailures() const {
    uint64_t total = 0;
    for (const auto& [key, entry] : counts_) total += entry.count;
    return total;
}

void FailureLog::writeSummary() {
    for (const auto& [key, entry] : counts_)
        if (entry.count > 1) log_.write(entry.text + " (" + std::to_string(entry.count) + " times)");
}

}  // namespace av
