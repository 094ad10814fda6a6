#pragma once
#include "platform/scene/Component.hpp"

namespace av {

template <class T> class Schema;

// Six buttons set the graphics quality, one level each; the level is not stored, so every
// run starts at the engine's default (3).
//
// What the renderer changes per level (Application::setQualityLevel; the figures live in
// platform/render/gl/Quality.cpp, keep this table in step with them):
//
//   level  button     resolution  shadows                     anti-aliasing  draw distance
//   0      Graficos1     50 %     off                         off             120 m
//   1      Graficos2     75 %     off                         off             200 m
//   2      Graficos3    100 %     off                         off             320 m
//   3      Graficos4    100 %     1024 px map, 60 m, hard     off             450 m
//   4      Graficos5    100 %     2048 px map, 90 m, soft     2× MSAA         700 m
//   5      Graficos6    100 %     2048 px map, 120 m, soft    4× MSAA        1000 m
//
// Resolution is the share of the window's pixels the 3D scene is drawn at before it is
// stretched to the window (widgets always draw at full size); draw distance brings every
// camera's far plane in and skips what lies beyond, fading it out in fog.
class graficos2 : public Component {
public:
    static void describe(Schema<graficos2>& s);

    void Graficos1();
    void Graficos2();
    void Graficos3();
    void Graficos4();
    void Graficos5();
    void Graficos6();
};

}  // namespace av
