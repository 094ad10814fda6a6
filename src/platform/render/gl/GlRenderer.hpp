#pragma once
// The renderer of windowed runs: at the end of every frame it draws each camera's view of
// the scene (meshes from shape descriptions, polylines as flat ribbons, 3D text), the widgets and the
// ad covers over them, writes a screenshot when one is due, shows the picture, waits for the
// frame rate and gathers the next frame's input. Headless runs never make one.
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/app/Engine.hpp"
#include "platform/render/gl/GlMesh.hpp"
#include "platform/render/gl/GlProgram.hpp"
#include "platform/render/gl/GlText.hpp"
#include "platform/render/gl/GlTextures.hpp"
#include "platform/render/RenderFields.hpp"
#include "platform/render/gl/Quality.hpp"
#include "platform/render/gl/RenderTargets.hpp"
#include "platform/window/EventPump.hpp"
#include "platform/window/FramePacer.hpp"
#include "platform/window/Window.hpp"

namespace av {

class Camera;
class Material;
class MeshShape;
class Polyline;
class Renderer;
class UiPainter;

struct RendererSettings {
    WindowSettings window;
    // Where F12 puts its pictures.
    std::filesystem::path screenshotFolder = ".";
    // The display's pixels an inch for the widgets' sizes; 0: as the display says.
    float dpi = 0.0f;
};

// What the last frame cost, for benchmarks and the log.
struct FrameStats {
    int cameras = 0;
    int drawCalls = 0;
    long long triangles = 0;
    int shadowCasters = 0;
};

class GlRenderer : public EngineSystem {
public:
    // Opens the window and readies the GL side; null with the reason when that cannot be done
    // (the reason is also the one line the caller logs).
    static std::unique_ptr<GlRenderer> open(Engine& engine, const RendererSettings& settings, std::string& error);
    ~GlRenderer() override;

    void frameEnd() override;
    void sceneWillChange() override;

    // The picture of the next frame goes to file (PNG), with the widgets on it.
    void requestScreenshot(std::filesystem::path file);
    // What the last screenshot wrote, or why it failed.
    const std::string& lastScreenshotReport() const { return screenshotReport_; }

    Window& window() { return *window_; }
    EventPump& events() { return pump_; }
    // The widgets' painter, once the window is open.
    const UiPainter* widgets() const { return ui_.get(); }
    const FrameStats& stats() const { return stats_; }

    // The sun: direction towards it, and its colour; ambient light from everywhere.
    Vec3 sunDirection{0.35f, 0.85f, -0.40f};
    Vec3 sunColor{1.0f, 0.95f, 0.85f};
    Vec3 ambient{0.30f, 0.33f, 0.40f};

private:
    GlRenderer(Engine& engine, std::unique_ptr<Window> window, const RendererSettings& settings);
    bool ready(std::string& error);

    struct DrawItem {
        const GlMesh* mesh = nullptr;
        const GlMesh* coarseMesh = nullptr;  // far away, on the map, in the shadow map
        Material* material = nullptr;
        MeshInstance placement;
        Vec3 centre{0.0f};
        float radius = 0.0f;
        int layer = 0;
        bool mirrored = false;
        bool lit = true;
        bool textured = false;
    };
    struct Ribbon {
        Ref<Polyline> polyline;
        uint64_t revision = 0;
        Vec3 facing{0.0f};
        std::unique_ptr<GlMesh> mesh;
    };

    // An item with the mesh it is drawn with this time.
    struct Draw {
        const DrawItem* item;
        const GlMesh* mesh;
        float distance = 0.0f;  // from the camera, for drawing near things first
    };

    void gather();
    const GlMesh& unitMesh(MeshKind kind, bool coarse);
    // A generated mesh by name, uploaded the first time it is drawn; null when there is none.
    const GlMesh* modelMesh(const std::string& name);
    const GlMesh* ribbonFor(Polyline& polyline, const Vec3& viewFacing);
    void drawShadows(const Camera& camera, const QualitySettings& q);
    void drawCamera(const Camera& camera, int width, int height, const QualitySettings& q, bool withShadows);
    // Draws the items in their order, one instanced call for each run of the same mesh and
    // material; sorted first when `group` is set. The shadow pass only places them.
    void drawBatches(std::vector<Draw>& draws, bool group, bool shadowPass);
    void bindMaterial(GlProgram& program, const Material* material);
    // The program variant for lit or flat drawing, with or without a texture, at the shadow
    // taps of the camera being drawn.
    GlProgram& program(bool lit, bool textured);
    static int tapIndex(int taps) { return taps >= 4 ? 2 : taps > 0 ? 1 : 0; }
    void drawUiAndFinish(int width, int height);

    Engine& engine_;
    RendererSettings settings_;
    std::unique_ptr<Window> window_;  // first in, last out: the GL context outlives the rest
    EventPump pump_;
    FramePacer pacer_;
    std::unique_ptr<UiPainter> ui_;
    GlProgram standard_[3][2];  // [no shadows, 1 tap, 4 taps][untextured, textured]
    GlProgram unlit_[2];
    GlProgram shadow_;
    int taps_ = 0;  // the camera being drawn
    std::unique_ptr<GlTextures> textures_;
    std::unique_ptr<GlText> text_;
    std::unique_ptr<SceneTarget> target_;
    std::unique_ptr<ShadowMap> shadowMap_;
    std::map<std::pair<MeshKind, bool>, std::unique_ptr<GlMesh>> meshes_;
    struct UploadedModel {
        std::weak_ptr<const MeshData> data;
        std::unique_ptr<GlMesh> mesh;
    };
    std::unordered_map<const MeshData*, UploadedModel> models_;
    GLuint instanceBuffer_ = 0;
    std::vector<MeshInstance> instances_;
    std::unordered_map<const Polyline*, Ribbon> ribbons_;

    std::vector<Camera*> cameras_;
    std::vector<DrawItem> items_;
    std::vector<Polyline*> polylines_;
    Mat4 shadowMatrix_{1.0f};
    float shadowTexel_ = 0.0f;
    float shadowOffset_ = 0.0f;
    std::optional<std::filesystem::path> screenshot_;
    std::string screenshotReport_;
    FrameStats stats_;
};

}  // namespace av
