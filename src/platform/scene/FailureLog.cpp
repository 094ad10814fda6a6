#include "platform/scene/FailureLog.hpp"

#include "platform/app/Log.hpp"

namespace av {

void FailureLog::report(const Object* component, const std::string& componentName, const std::string& objectName,
                        const char* step, const std::string& reason) {
    auto& entry = counts_[{component, step, reason}];
    // The memory of a destroyed component is soon reused: a failure of the component now at that
    // address is a first occurrence of its own.
    if (entry.count > 0 && entry.owner.expired()) {
        retired_.push_back(std::move(entry));
        entry = Entry{};
    }
    if (entry.count++ == 0) {
        entry.owner = component->lifetimeToken();
        entry.text = componentName + " on '" + objectName + "' failed in " + step + ": " + reason;
        log_.write(entry.text);
    }
}

uint64_t FailureLog::totalFailures() const {
    uint64_t total = 0;
    for (const auto& entry : retired_) total += entry.count;
    for (const auto& [key, entry] : counts_) total += entry.count;
    return total;
}

void FailureLog::writeSummary() {
    for (const auto& entry : retired_)
        if (entry.count > 1) log_.write(entry.text + " (" + std::to_string(entry.count) + " times)");
    for (const auto& [key, entry] : counts_)
        if (entry.count > 1) log_.write(entry.text + " (" + std::to_string(entry.count) + " times)");
}

}  // namespace av
