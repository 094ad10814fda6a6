#pragma once
// The renderer of windowed runs: it draws each camera's view of the scene (meshes from shape
// descriptions, polylines as flat ribbons, 3D text) into the window's framebuffer. It only
// draws: the windowed loop (WindowedLoop) owns the window, paints the widgets over the
// picture, shows it and gathers input. Headless runs never make one.
#include <map>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/app/Engine.hpp"
#include "platform/render/gl/Gl.hpp"
#include "platform/render/gl/GlMesh.hpp"
#include "platform/render/gl/MeshData.hpp"
#include "platform/render/gl/GlProgram.hpp"
#include "platform/scene/KindByType.hpp"
#include "platform/render/gl/GlText.hpp"
#include "platform/render/gl/GlTextures.hpp"
#include "platform/render/RenderFields.hpp"
#include "platform/render/gl/Quality.hpp"
#include "platform/render/gl/RenderTargets.hpp"

namespace av {

class Camera;
class Component;
class Material;
class MeshShape;
class Polyline;
class Renderer;
struct TypeInfo;

// What the last frame cost, for benchmarks and the log.
struct FrameStats {
    int cameras = 0;
    int drawCalls = 0;
    long long triangles = 0;
    int shadowCasters = 0;
};

class GlRenderer {
public:
    // Readies the GL side on the current context; null with the reason when the driver cannot
    // build what it needs.
    static std::unique_ptr<GlRenderer> create(Engine& engine, std::string& error);
    ~GlRenderer();
    GlRenderer(const GlRenderer&) = delete;
    GlRenderer& operator=(const GlRenderer&) = delete;

    // The scene as the world holds it now onto the window's framebuffer of that many pixels,
    // which is left bound with its viewport set for what is drawn over it.
    void draw(int width, int height);
    // The old scene's polylines go with it.
    void sceneWillChange();

    const FrameStats& stats() const { return stats_; }

    // The sun: direction towards it, and its colour; the light of the sky falling on what
    // faces up and of the ground on what faces down, blended between for what faces sideways.
    Vec3 sunDirection{0.35f, 0.85f, -0.40f};
    Vec3 sunColor{1.0f, 0.95f, 0.85f};
    Vec3 skyAmbient{0.36f, 0.40f, 0.50f};
    Vec3 groundAmbient{0.24f, 0.23f, 0.21f};

private:
    explicit GlRenderer(Engine& engine) : engine_(engine) {}
    bool ready(std::string& error);

    struct DrawItem {
        const GlMesh* mesh = nullptr;
        const GlMesh* coarseMesh = nullptr;  // far away, on the map, in the shadow map
        const GlMesh* farMesh = nullptr;     // a few pixels across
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

    enum class DrawnKind { Nothing, Camera, Renderer, Polyline, Text };
    DrawnKind drawnKind(const Component& c);
    void gather();
    const GlMesh& unitMesh(MeshKind kind, ShapeDetail detail);
    // A generated mesh by name, uploaded the first time it is drawn; null when there is none.
    const GlMesh* modelMesh(const std::string& name);
    const GlMesh* ribbonFor(Polyline& polyline, const Vec3& viewFacing);
    void drawShadows(const Camera& camera, const QualitySettings& q);
    void drawCamera(const Camera& camera, int width, int height, const QualitySettings& q, bool withShadows);
    // Draws the items in their order, one instanced call for each run of the same mesh and
    // material; sorted first when `group` is set. The shadow pass only places them.
    void drawBatches(std::vector<Draw>& draws, bool group, bool shadowPass);
    // The sky where the camera's opaque pass left the far plane.
    void drawSky(const Camera& camera, const Mat4& viewProjection, const Vec3& eye);
    void bindMaterial(GlProgram& program, const Material* material);
    // The program variant for lit or flat drawing, with or without a texture, at the shading
    // of the camera being drawn, with that camera's uniforms set; null when the driver could
    // not build it. Each variant is compiled the first time a draw needs it.
    GlProgram* program(bool lit, bool textured);
    // No shadows, 1 or 4 shadow taps.
    int tapIndex() const { return taps_ >= 4 ? 2 : taps_ > 0 ? 1 : 0; }

    Engine& engine_;
    struct Variant {
        std::unique_ptr<GlProgram> program;
        bool failed = false;
        uint64_t cameraStamp = 0;  // the camera whose uniforms it holds
    };
    // What every mesh program is told about the camera being drawn.
    struct CameraUniforms {
        Mat4 viewProjection{1.0f};
        Vec3 eye{0.0f};
        Vec3 sky{0.0f};
        Vec3 fogColor{0.0f};
        Vec2 fog{0.0f};
        bool withShadows = false;
    };
    // Builds the variant the first time it is asked for; null (said once in the log) when the
    // driver refuses it.
    GlProgram* built(Variant& variant, const char* name, const char* vertex, const char* fragment,
                     const std::string& defines);
    Variant standard_[3][2][2];  // [tapIndex()][per pixel, per vertex][untextured, textured]
    Variant unlit_[2];
    Variant shadow_;
    Variant sky_;
    GLuint skyVao_ = 0;
    int taps_ = 0;  // the camera being drawn
    bool vertexLighting_ = false;
    bool twoSided_ = false;  // ribbons: both faces drawn
    bool softwareRenderer_ = false;
    CameraUniforms cameraUniforms_;
    uint64_t cameraStamp_ = 0;
    std::unique_ptr<GlTextures> textures_;
    std::unique_ptr<GlText> text_;
    std::unique_ptr<SceneTarget> target_;
    std::unique_ptr<ShadowMap> shadowMap_;
    std::map<std::pair<MeshKind, ShapeDetail>, std::unique_ptr<GlMesh>> meshes_;
    struct UploadedModel {
        std::weak_ptr<const MeshData> data;
        std::unique_ptr<GlMesh> mesh;
    };
    std::unordered_map<const MeshData*, UploadedModel> models_;
    GLuint instanceBuffer_ = 0;
    std::vector<MeshInstance> instances_;
    std::unordered_map<const Polyline*, Ribbon> ribbons_;

    KindByType<DrawnKind> kinds_;  // a registered type is one C++ class
    std::vector<Camera*> cameras_;
    std::vector<DrawItem> items_;
    std::vector<Polyline*> polylines_;
    Mat4 shadowMatrix_{1.0f};
    float shadowTexel_ = 0.0f;
    float shadowOffset_ = 0.0f;
    FrameStats stats_;
};

}  // namespace av
