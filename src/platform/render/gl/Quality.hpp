#pragma once
// What each graphics quality level changes (Application::qualityLevel, 0 lowest to 5 highest;
// the settings panel's six buttons set it, the renderer reads it every frame):
//
//   level  resolution  shadows                     anti-aliasing  draw distance
//     0       50 %     off                         off             120 m
//     1       75 %     off                         off             200 m
//     2      100 %     off                         off             320 m
//     3      100 %     1024 px map, 60 m, 1 tap    off             450 m
//     4      100 %     2048 px map, 90 m, 4 taps   2x MSAA         700 m
//     5      100 %     2048 px map, 120 m, 4 taps  4x MSAA        1000 m
//
// Resolution is the share of the window's pixels the 3D scene is drawn at (then stretched to
// the window; widgets always draw at full resolution). Draw distance brings every camera's far
// plane in and skips objects beyond it, with fog over its last fifth so they fade out.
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
QualitySettings qualitySettings(int level);

}  // namespace av
