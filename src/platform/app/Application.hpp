#pragma once
#include <filesystem>
#include <optional>
#include <string>
#include <utility>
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

    // A PNG of this frame as drawn, widgets and all, to file: the windowed loop takes the
    // request when it draws the frame (a headless run draws nothing and leaves it).
    void captureScreenshot(std::filesystem::path file) { screenshotRequest_ = std::move(file); }
    std::optional<std::filesystem::path> takeScreenshotRequest() { return std::exchange(screenshotRequest_, std::nullopt); }
    // Where the player's own pictures go (the desktop's pictures folder, else the data
    // folder's pictures/); empty until the game says.
    void setPicturesFolder(std::filesystem::path folder) { picturesFolder_ = std::move(folder); }
    const std::filesystem::path& picturesFolder() const { return picturesFolder_; }

private:
    Log& log_;
    bool quitRequested_ = false;
    bool headless_ = true;
    int targetFrameRate_ = -1;
    int qualityLevel_ = 3;
    std::optional<std::filesystem::path> screenshotRequest_;
    std::filesystem::path picturesFolder_;
    std::vector<std::string> opened_;
};

}  // namespace av
