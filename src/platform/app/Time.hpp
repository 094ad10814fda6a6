#pragma once
#include <cstdint>

namespace av {

// Frame time, physics-step time and game time, as components read them.
struct Time {
    float deltaTime = 1.0f / 60.0f;   // this frame's duration
    float fixedDeltaTime = 0.02f;     // one physics step
    double time = 0.0;                // game time at the start of this frame
    uint64_t frameCount = 0;
    bool inFixedStep = false;         // deltaTime reads as the step while physics steps run

    float frameOrStepDelta() const { return inFixedStep ? fixedDeltaTime : deltaTime; }
};

}  // namespace av
