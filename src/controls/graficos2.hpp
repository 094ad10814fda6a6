#pragma once
#include "platform/scene/Component.hpp"

namespace av {

template <class T> class Schema;

// Six buttons set the graphics quality, one level each; the level is not stored, so every
// run starts at the engine's default (3).
//
// What the renderer changes per level (Application::setQualityLevel):
//
//   level  button     resolution scale  shadows                  anti-aliasing  draw distance
//   0      Graficos1  50 %              none                     none           150 m
//   1      Graficos2  67 %              none                     none           250 m
//   2      Graficos3  80 %              sun only, 1024², hard    none           400 m
//   3      Graficos4  100 %             sun only, 2048², hard    2× MSAA        600 m
//   4      Graficos5  100 %             sun, 2048², soft (PCF)   4× MSAA        900 m
//   5      Graficos6  100 %             sun, 4096², soft (PCF)   8× MSAA        1500 m
//
// Resolution scale is the share of the window's pixels the scene is drawn at before it is
// scaled up (the interface is always drawn at full size); draw distance is the driving
// camera's far plane, and objects past it are not drawn. The 2D map camera ignores both.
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
