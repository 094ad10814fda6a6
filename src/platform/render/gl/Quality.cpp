#include "platform/render/gl/Quality.hpp"

#include <algorithm>

namespace av {

QualitySettings qualitySettings(int level) {
    static const QualitySettings kLevels[6] = {
        {0.50f, false, 0, 0.0f, 1, 0, 120.0f},
        {0.75f, false, 0, 0.0f, 1, 0, 200.0f},
        {1.00f, false, 0, 0.0f, 1, 0, 320.0f},
        {1.00f, true, 1024, 60.0f, 1, 0, 450.0f},
        {1.00f, true, 2048, 90.0f, 4, 2, 700.0f},
        {1.00f, true, 2048, 120.0f, 4, 4, 1000.0f},
    };
    return kLevels[std::clamp(level, 0, 5)];
}

}  // namespace av
