// What the quality levels ask of the renderer, and which drivers draw on the CPU.
#include <gtest/gtest.h>

#include "platform/render/gl/Quality.hpp"

namespace av::test {
namespace {

TEST(QualityTest, SoftwareRenderersAreToldApartByTheirName) {
    const struct {
        const char* renderer;
        bool software;
    } cases[] = {
        {"llvmpipe (LLVM 15.0.6, 256 bits)", true},
        {"softpipe", true},
        {"Google SwiftShader", true},
        {"Mesa DRI Software Rasterizer", true},
        {"Mesa Intel(R) UHD Graphics 620 (KBL GT2)", false},
        {"AMD Radeon RX 6600 (navi23, LLVM 15.0.6, DRM 3.49, 6.1.0-13-amd64)", false},
        {"NVIDIA GeForce GTX 1060/PCIe/SSE2", false},
        {"Mali-G78", false},
        {"", false},
    };
    for (const auto& c : cases) EXPECT_EQ(isSoftwareRenderer(c.renderer), c.software) << c.renderer;
}

// On the CPU every sample is shaded: the top levels keep their shadows and distance there, but
// not the multisampling that would cost more than the rest of the frame, nor the large
// softened shadow map.
TEST(QualityTest, TheTopLevelsMultisampleAndSoftenShadowsOnlyOnARealGpu) {
    for (int level : {4, 5}) {
        EXPECT_GT(qualitySettings(level, false).msaaSamples, 0) << level;
        const QualitySettings cpu = qualitySettings(level, true);
        EXPECT_EQ(cpu.msaaSamples, 0) << level;
        EXPECT_TRUE(cpu.shadows) << level;
        EXPECT_EQ(cpu.drawDistance, qualitySettings(level, false).drawDistance) << level;
        EXPECT_EQ(cpu.shadowDistance, qualitySettings(level, false).shadowDistance) << level;
        // The large map and its four taps are what a real GPU gets.
        EXPECT_EQ(qualitySettings(level, false).shadowMapSize, 2048) << level;
        EXPECT_EQ(qualitySettings(level, false).shadowTaps, 4) << level;
        EXPECT_EQ(cpu.shadowMapSize, 1024) << level;
        EXPECT_EQ(cpu.shadowTaps, 1) << level;
        EXPECT_FALSE(qualitySettings(level, false).vertexLighting) << level;
        EXPECT_TRUE(cpu.vertexLighting) << level;
    }
    // Out-of-range levels read as the nearest one.
    EXPECT_EQ(qualitySettings(9, false).msaaSamples, qualitySettings(5, false).msaaSamples);
    EXPECT_FALSE(qualitySettings(-3, false).shadows);
}

}  // namespace
}  // namespace av::test
