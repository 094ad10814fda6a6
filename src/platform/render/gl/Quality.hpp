#pragma once
// What each graphics quality level changes (Application::qualityLevel, 0 lowest to 5 highest;
// the settings panel's six buttons set it, the renderer reads it every frame):
//
//   level  resolution  lighting    shadows                     anti-aliasing  draw distance  smallest
//     0       50 %     per vertex  off                         off             120 m          2 px
//     1       75 %     per vertex  off                         off             120 m          2 px
//     2      100 %     per vertex  off                         off             120 m          2 px
//     3      100 %     per pixel   1024 px map, 60 m, 1 tap    off             300 m          1 px
//     4      100 %     per pixel   2048 px map, 90 m, 4 taps   2x MSAA         450 m          1 px
//     5      100 %     per pixel   2048 px map, 120 m, 4 taps  4x MSAA         600 m          1 px
//
// On a software renderer (Mesa's llvmpipe, which shades every sample) the anti-aliasing is
// left out: it would cost more than the rest of the frame; levels 4 and 5 keep their shadow
// distance on a 1024 px map with 1 tap (the driver's filtered lookup still softens the edge):
// 2048 px with 4 taps cost a third of the frame there; and levels 3 to 5 light per vertex too,
// the shadow map still taking the sun away per pixel (a tenth of the frame). The map cameras see the whole
// town at every level: the draw distance is a driver's view, not the map's.
//
// Resolution is the share of the window's pixels the 3D scene is drawn at (then stretched to
// the window; widgets always draw at full resolution). Lit per vertex, the sun's, the sky's and
// the ground's light is worked out at the corners and blended over each face (the same on flat
// faces, a little softer highlights on round ones); texture and fog stay per pixel. Draw
// distance brings every camera's far plane in and skips objects beyond it, with fog over its
// far two thirds so they fade out. Smallest: what would cover fewer pixels across than that on
// screen (a wheel on the minimap, a far bolt) is left out; it would only flicker.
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
    bool vertexLighting = false;  // light worked out at the corners, not at every pixel
    float smallestDrawn = 0.0f;   // pixels across below which an object is left out
};

// Levels outside 0..5 read as the nearest one.
QualitySettings qualitySettings(int level, bool softwareRenderer = false);
// Whether the GL_RENDERER string names a renderer that draws on the CPU.
bool isSoftwareRenderer(const std::string& glRenderer);

}  // namespace av
