#pragma once
#include <string>
#include <vector>

namespace av {

class Log;

// Quit, target frame rate and opening links.
class Application {
public:
    explicit Application(Log& log) : log_(log) {}

    void quit() { quitRequested_ = true; }
    bool quitRequested() const { return quitRequested_; }

    void setTargetFrameRate(int fps) { targetFrameRate_ = fps; }
    int targetFrameRate() const { return targetFrameRate_; }

    // Hands the address to the platform (SDL_OpenURL; never a shell). Headless runs only record it.
    void openUrl(const std::string& address);
    const std::vector<std::string>& openedUrls() const { return opened_; }
    // Graphics quality 0 (lowest) to 5 (highest); the renderer reads it every frame.
    void setQualityLevel(int level) { qualityLevel_ = level < 0 ? 0 : level > 5 ? 5 : level; }
    int qualityLevel() const { return qualityLevel_; }

    void setHeadless(bool headless) { headless_ = headless; }
    bool headless() const { return headless_; }

private:
    Log& log_;
    bool quitRequested_ = false;
    bool headless_ = true;
    int targetFrameRate_ = -1;
    int qualityLevel_ = 3;
    std::vector<std::string> opened_;
};

}  // namespace av
