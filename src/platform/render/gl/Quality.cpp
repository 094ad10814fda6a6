/*
 * Looks up a row of render settings for a quality level, cuts it down for a renderer that runs on
 * the CPU, and tells such a renderer by its name.
 */
#include "platform/render/gl/Quality.hpp"

#include <algorithm>
#include <cctype>

namespace av {

QualitySettings qualitySettings(int level, bool softwareRenderer) {
    // Rows are filled by position, so they must follow the field order of QualitySettings.
    static const QualitySettings kLevels[6] = {
        {0.50f, false, 0, 0.0f, 1, 0, 120.0f, true, 2.0f},
        {0.75f, false, 0, 0.0f, 1, 0, 120.0f, true, 2.0f},
        {1.00f, false, 0, 0.0f, 1, 0, 120.0f, true, 2.0f},
        {1.00f, true, 1024, 60.0f, 1, 0, 300.0f, false, 1.0f},
        {1.00f, true, 2048, 90.0f, 4, 2, 450.0f, false, 1.0f},
        {1.00f, true, 2048, 120.0f, 4, 4, 600.0f, false, 1.0f},
    };
    QualitySettings q = kLevels[std::clamp(level, 0, 5)];
    if (softwareRenderer) {
        q.msaaSamples = 0;
        // Taking the minimum only lowers values: levels without shadows keep their map size of 0.
        q.shadowMapSize = std::min(q.shadowMapSize, 1024);
        q.shadowTaps = std::min(q.shadowTaps, 1);
        q.vertexLighting = true;
    }
    return q;
}

bool isSoftwareRenderer(const std::string& glRenderer) {
    // Lower-cased because the search below is case-sensitive.
    std::string name = glRenderer;
    std::transform(name.begin(), name.end(), name.begin(), [](unsigned char c) { return std::tolower(c); });
    for (const char* cpu : {"llvmpipe", "softpipe", "swiftshader", "software rasterizer", "swrast"})
        if (name.find(cpu) != std::string::npos) return true;
    return false;
}

}  // namespace av
