#include "platform/input/Input.hpp"

namespace av {

float Input::axis(std::string_view name) const {
    auto it = axes_.find(std::string(name));
    return it == axes_.end() ? 0.0f : it->second;
}

void Input::pressKey(const std::string& key) { pendingDown_.insert(key); }

void Input::tapKey(const std::string& key) {
    pendingDown_.insert(key);
    pendingRelease_.insert(key);
}

void Input::releaseKey(const std::string& key) { pendingRelease_.insert(key); }

void Input::beginFrame() {
    down_.clear();
    // A key let go in the same gap as it went down stays down for one frame first.
    for (const auto& k : deferredRelease_) held_.erase(k);
    deferredRelease_.clear();
    for (const auto& k : pendingDown_) {
        if (!held_.count(k)) down_.insert(k);
        held_.insert(k);
    }
    for (const auto& k : pendingRelease_) {
        if (down_.count(k)) deferredRelease_.insert(k);
        else held_.erase(k);
    }
    pendingDown_.clear();
    pendingRelease_.clear();
    for (const auto& [name, value] : pendingAxes_) axes_[name] = value;
    pendingAxes_.clear();
}

}  // namespace av
