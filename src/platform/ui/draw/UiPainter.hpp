#pragma once
// Draws the retained widgets of the world with Dear ImGui over the 3D picture: buttons
// (disabled ones dimmed), labels, input fields with a cursor, sliders, panels, 3D text
// placed by the camera that sees it, and the ad network's banners and full-screen covers.
// Presses are queued on the engine, so their listeners run at the next frame's input moment.
#include <string>
#include <vector>

#include <SDL2/SDL.h>

#include "platform/window/EventPump.hpp"

struct ImFont;
struct ImGuiContext;
struct ImDrawList;

namespace av {

class Engine;
class Log;
class Window;
struct UiItem;

class UiPainter {
public:
    UiPainter(Window& window, Log& log);
    ~UiPainter();
    UiPainter(const UiPainter&) = delete;
    UiPainter& operator=(const UiPainter&) = delete;

    void processEvent(const SDL_Event& event);
    // One frame of widgets onto the bound framebuffer.
    void draw(Engine& engine, const Pointer& pointer);
    // What the widgets held in the frame just drawn.
    EventPump::UiFocus focus() const { return focus_; }

    // DejaVu Sans from fonts-dejavu-core; ImGui's own font (ASCII only) when it is missing.
    static constexpr const char* kFontFile = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
    static constexpr const char* kBoldFontFile = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";

private:
    struct Font {
        float points;
        ImFont* font;
    };
    const Font& fontFor(float points, bool bold) const;
    void drawItem(Engine& engine, const UiItem& item, const Pointer& pointer);
    void drawTextMeshes(Engine& engine, ImDrawList* list);
    // True when an ad covers the screen (and the widgets under it are left out).
    bool drawAds(Engine& engine);
    void addFonts(const char* file, std::vector<Font>& into, Log& log);

    Window& window_;
    ImGuiContext* context_ = nullptr;
    float pixelScale_ = 1.0f;
    std::vector<Font> fonts_, boldFonts_;
    EventPump::UiFocus focus_;
    bool keyboardRequested_ = false;
    bool fieldActive_ = false;
};

}  // namespace av
