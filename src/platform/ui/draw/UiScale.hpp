#pragma once
// How big the widgets are drawn. Each scene's canvas maps its reference resolution onto the
// screen (canvasScale); the UI scale multiplies that: automatic from the display's density
// and size, times the player's own setting (store key "EscalaInterface", the slider in
// "Configurações"). Two floors hold whatever the scale: a button is a fingertip tall (9 mm)
// where the screen has the room, and no text is drawn smaller than a legible size.
#include "platform/math/Math.hpp"

namespace av {

class SettingsStore;

struct UiMetrics {
    float dpi = 96.0f;         // the display's pixels an inch
    float pixelScale = 1.0f;   // pixels a window point (2 on a "retina" screen)

    float pointsPerMm() const { return dpi / pixelScale / 25.4f; }
    // A fingertip, 9 mm, in window points.
    float fingertip() const { return 9.0f * pointsPerMm(); }
    // The smallest text worth drawing: 12 points on a 96 DPI screen, 3.2 mm.
    float legibleText() const { return 3.2f * pointsPerMm(); }
};

// The player's factor, kept in the store.
struct UiScaleSetting {
    static constexpr const char* kKey = "EscalaInterface";
    static constexpr float kMin = 0.75f, kMax = 1.25f;
    // 1 when the key is missing or damaged; clamped into the range.
    static float read(const SettingsStore& store);
};

// The reference units the shipped layouts need at least (a 4:3 screen's width, a 16:9
// screen's height): more would push widgets off the screen or onto each other.
inline constexpr float kLayoutWidth = 1110.0f, kLayoutHeight = 720.0f;

// A standard button's height, in reference units.
inline constexpr float kStandardButton = 48.0f;

// How much bigger than the canvas's own scale the shipped layouts may be drawn on this screen
// and still fit it: never below 1.
float layoutRoom(const Vec2& screen, float canvas);

// Big enough for a standard button to be a fingertip, but no bigger than the screen has room
// for at the scale `canvas` (the reference 1280 x 720 canvas's); never below 1.
float automaticUiScale(const Vec2& screen, float canvas, const UiMetrics& metrics);

// The whole factor: the automatic one times the player's (who may ask for more than fits).
float uiScale(const Vec2& screen, float canvas, const UiMetrics& metrics, float playerFactor);

}  // namespace av
