#pragma once
// What each graphics quality level changes (Application::qualityLevel, 0 lowest to 5 highest;
// the settings panel's six buttons set it, the renderer reads it every frame):
//
//   level  resolution  shadows                     anti-aliasing  draw distance
//     0       50 %     off                         off             120 m
//     1       75 %     off                         off             120 m
//     2      100 %     off                         off             120 m
//     3      100 %     1024 px map, 60 m, 1 tap    off             300 m
//     4      100 %     2048 px map, 90 m, 4 taps   2x MSAA         450 m
//     5      100 %     2048 px map, 120 m, 4 taps  4x MSAA         600 m
//
// On a software renderer (Mesa's llvmpipe, which shades every sample) the anti-aliasing is
// left out: it would cost more than the rest of the frame. The map cameras see the whole
// town at every level: the draw distance is a driver's view, not the map's.
//
// Resolution is the share of the window's pixels the 3D scene is drawn at (then stretched to
// the window; widgets always draw at full resolution). Draw distance brings every camera's far
// plane in and skips objects beyond it, with fog over its last fifth so they fade out.
#include <string>

namespace av {

struct QualitySettings {
    float resolutionScale = 1.0f;
    bool shadows = false;
    int shadowMapSize = 0;
    float shadowDistance = 0.0f;  // metres in front of the camera that get shadows
    int shadowTaps = 1;           // 4: softened edges
    int msaaSamples = 0;
    float drawDistance = 450.0f;
};

// Levels outside 0..5 read as the nearest one.
QualitySettings qualitySettings(int level, bool softwareRenderer = false);
// Whether the GL_RENDERER string names a renderer that draws on the CPU.
bool isSoftwareRenderer(const std::string& glRenderer);

}  // namespace av
