#pragma once
#include <map>
#include <set>
#include <string>
#include <string_view>

namespace av {

// Keys that went down this frame, keys held, and the named axes ("Mouse X", "Mouse Y", "Vertical").
// Events gathered between frames become this frame's state at the input moment of the frame.
class Input {
public:
    bool keyDown(std::string_view key) const { return down_.count(std::string(key)) > 0; }
    bool key(std::string_view key) const { return held_.count(std::string(key)) > 0; }
    float axis(std::string_view name) const;

    // Event side (window, play scripts).
    void pressKey(const std::string& key);   // down next frame, held until released
    void tapKey(const std::string& key);     // down next frame, released after it
    void releaseKey(const std::string& key);
    void setAxis(const std::string& name, float value) { pendingAxes_[name] = value; }

    // The frame's input moment.
    void beginFrame();

private:
    std::set<std::string> down_, held_, pendingDown_, pendingRelease_, deferredRelease_;
    std::map<std::string, float> axes_, pendingAxes_;
};

}  // namespace av
