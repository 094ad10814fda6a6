#pragma once
#include <cstdint>

namespace av {

// One frame of the fixed clock that headless runs and play scripts step by: 60 frames a second.
inline constexpr float kFrame = 1.0f / 60.0f;

// Frame time, physics-step time and game time, as components read them.
struct Time {
    float deltaTime = kFrame;         // this frame's duration
    float fixedDeltaTime = 0.02f;     // one physics step
    double time = 0.0;                // game time at the start of this frame
    uint64_t frameCount = 0;
    bool inFixedStep = false;         // deltaTime reads as the step while physics steps run

    float frameOrStepDelta() const { return inFixedStep ? fixedDeltaTime : deltaTime; }
};

}  // namespace av
