/*
 * Turns screen size, canvas scale and display density into one widget scale: fingertip size sets
 * the wish, the screen's room caps it, and the player's clamped factor multiplies the result.
 */
#include "platform/ui/draw/UiScale.hpp"

#include <algorithm>
#include <cmath>

#include "platform/store/SettingsStore.hpp"

namespace av {

float UiScaleSetting::read(const SettingsStore& store) {
    if (!store.hasKey(kKey)) return 1.0f;
    const float v = store.getFloat(kKey);
    // Clamping alone would let NaN through.
    return std::isfinite(v) ? std::clamp(v, kMin, kMax) : 1.0f;
}

float layoutRoom(const Vec2& screen, float canvas) {
    if (canvas <= 0.0f) return 1.0f;
    // The tighter axis decides: 2220 by 1080 at canvas 1 gives min(2, 1.5) = 1.5.
    return std::max(1.0f, std::min(screen.x / (canvas * kLayoutWidth), screen.y / (canvas * kLayoutHeight)));
}

float automaticUiScale(const Vec2& screen, float canvas, const UiMetrics& metrics) {
    if (canvas <= 0.0f) return 1.0f;
    const float wanted = metrics.fingertip() / (kStandardButton * canvas);
    // layoutRoom is at least 1, so the bounds cannot cross.
    return std::clamp(wanted, 1.0f, layoutRoom(screen, canvas));
}

float uiScale(const Vec2& screen, float canvas, const UiMetrics& metrics, float playerFactor) {
    return automaticUiScale(screen, canvas, metrics) * std::clamp(playerFactor, UiScaleSetting::kMin, UiScaleSetting::kMax);
}

}  // namespace av
