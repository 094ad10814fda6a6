/*
 * Draws a frame of the scene with OpenGL. draw() has gather() turn the active components into
 * lists, fills one shadow map for the first perspective camera if the quality level has shadows,
 * then runs the cameras over the same lists in depth order. drawShadows and drawCamera choose and
 * order the items, and drawBatches turns them into instanced calls with the shader variants
 * program() supplies. Meshes, ribbons and shaders are built on demand and kept between frames. The
 * per-camera members, from the uniforms to the shadow taps, have to be set before drawBatches
 * runs, because program() and bindMaterial() read them.
 */
#include "platform/render/gl/GlRenderer.hpp"

#include <algorithm>
#include <cmath>
#include <tuple>

#include <glm/gtc/matrix_inverse.hpp>
#include <glm/gtc/matrix_transform.hpp>

#include "platform/render/Camera.hpp"
#include "platform/render/Material.hpp"
#include "platform/geometry/MeshShape.hpp"
#include "platform/render/ModelLibrary.hpp"
#include "platform/render/Polyline.hpp"
#include "platform/render/Renderer.hpp"
#include "platform/render/gl/Frustum.hpp"
#include "platform/render/gl/ShaderSources.hpp"
#include "platform/scene/GameObject.hpp"
#include "platform/ui/Widgets.hpp"

namespace av {

namespace {

// Metres from the camera beyond which spheres, cylinders and wheels are drawn coarse, and the
// radius in pixels below which they get the fewest sides.
constexpr float kCoarseBeyond = 35.0f;
// A radius, so about 16 pixels across.
constexpr float kFarBelowPixels = 8.0f;

// Shown where no camera draws (a menu scene has none).
const Vec4 kEmptyBackground{0.11f, 0.13f, 0.18f, 1.0f};

// Squaring stands in for the exact sRGB curve: 0.5 becomes 0.25. drawCamera takes the square root
// of the fog colour to come back.
Vec3 linear(const Vec4& srgb) { return Vec3(srgb) * Vec3(srgb); }

// A sky's haze at the horizon: its camera's background, paler. What is fogged fades into it.
Vec3 horizonOf(const Camera& camera) {
    // The mix happens on linear values: a channel of 0.5 is 0.25 here and 0.25 * 0.75 + 0.25 =
    // 0.4375 at the horizon.
    const Vec3 background = linear(camera.backgroundColor);
    return camera.clearFlags == CameraClear::Skybox ? glm::mix(background, Vec3(1.0f), 0.25f) : background;
}

}  // namespace

// Returns null with the reason in `error` when ready() fails; the half-built renderer is destroyed
// on the way out, which is why the destructor tests its GL names for zero.
std::unique_ptr<GlRenderer> GlRenderer::create(Engine& engine, std::string& error) {
    std::unique_ptr<GlRenderer> renderer(new GlRenderer(engine));
    if (!renderer->ready(error)) return nullptr;
    return renderer;
}

GlRenderer::~GlRenderer() {
    // GL objects go while the context is still there.
    ribbons_.clear();
    meshes_.clear();
    models_.clear();
    if (instanceBuffer_) glDeleteBuffers(1, &instanceBuffer_);
    if (skyVao_) glDeleteVertexArrays(1, &skyVao_);
}

bool GlRenderer::ready(std::string& error) {
    // One program now, so a driver that cannot run the game's shaders is told at once; the
    // other variants wait until a draw needs them (a menu needs none).
    bool built = true;
    {
        auto probe = std::make_unique<GlProgram>();
        built = probe->build("Standard", shaders::kMeshVertex, shaders::kStandardFragment, error,
                             "#define LIT 1\n#define SHADOW_TAPS 0\n");
        // The probe has the defines program() would give for no taps, no vertex lighting and no
        // texture, so it is kept as that variant and not compiled twice. The two define strings
        // have to stay in step.
        if (built) standard_[0][0][0].program = std::move(probe);
    }
    if (built) {
        text_ = std::make_unique<GlText>();
        built = text_->ready(error);
    }
    if (!built) {
        error = "The graphics driver could not build the game's shaders: " + error;
        return false;
    }
    glGenBuffers(1, &instanceBuffer_);
    glGenVertexArrays(1, &skyVao_);
    textures_ = std::make_unique<GlTextures>();
    target_ = std::make_unique<SceneTarget>();
    shadowMap_ = std::make_unique<ShadowMap>();
    const auto* name = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
    softwareRenderer_ = isSoftwareRenderer(name ? name : "");
    if (softwareRenderer_) engine_.log().write(std::string("Drawn on the CPU (") + name + "): no multisampling");
    return true;
}

// Builds a variant at its first use. A failure is remembered, so a broken shader is compiled and
// logged once instead of in each frame, and callers skip the draw on null. The variant keeps
// ownership of the program.
GlProgram* GlRenderer::built(Variant& variant, const char* name, const char* vertex, const char* fragment,
                             const std::string& defines) {
    if (variant.program || variant.failed) return variant.program.get();
    auto program = std::make_unique<GlProgram>();
    std::string error;
    if (!program->build(name, vertex, fragment, error, defines)) {
        variant.failed = true;
        engine_.log().write("The graphics driver could not build a shader, what needs it is not drawn: " + error);
        return nullptr;
    }
    variant.program = std::move(program);
    return variant.program.get();
}

// Ribbon meshes belong to the polylines of one scene; unit and model meshes are kept for the next.
void GlRenderer::sceneWillChange() { ribbons_.clear(); }

namespace {

// Every shape is one unit mesh, stretched to its size by the placement, so a town of boxes
// is a handful of instanced draws.
Vec3 shapeScale(const MeshShape& shape) {
    // Signs are dropped here, so a mirrored shape can only come from its transform. A cylinder of
    // radius 0.5 and length 3 scales to (0.5, 3, 0.5), a wheel of the same measures to (3, 0.5,
    // 0.5), as its axle runs along x.
    const float r = std::fabs(shape.radius), l = std::fabs(shape.length);
    Vec3 s;
    switch (shape.shape) {
        case MeshKind::Box: s = glm::abs(shape.size); break;
        case MeshKind::Plane: s = {std::fabs(shape.size.x), 1.0f, std::fabs(shape.size.z)}; break;
        case MeshKind::Sphere: s = Vec3(r); break;
        case MeshKind::Cylinder: s = {r, l, r}; break;
        case MeshKind::Wheel: s = {l, r, r}; break;
        case MeshKind::Model: s = glm::abs(shape.size); break;
    }
    // A flat side keeps its lighting: no axis is squashed to nothing.
    return glm::max(s, Vec3(1e-4f));
}

Mat4 shapeModel(const Renderer& renderer, const MeshShape& shape) {
    // The scale stands on the right, so the unit mesh is stretched along its own axes before the
    // object turns and moves it.
    return renderer.transform().localToWorld() * glm::scale(Mat4(1.0f), shapeScale(shape));
}

}  // namespace

const GlMesh& GlRenderer::unitMesh(MeshKind kind, ShapeDetail detail) {
    // The mesh sits behind a pointer and is not replaced once built, so the addresses draw items
    // take of it stay good while the map grows.
    auto& slot = meshes_[{kind, detail}];
    if (!slot) {
        slot = std::make_unique<GlMesh>();
        slot->upload(buildShape(kind, Vec3(1.0f), 1.0f, 1.0f, detail));
    }
    return *slot;
}

const GlMesh* GlRenderer::modelMesh(const std::string& name) {
    auto data = ModelLibrary::find(name);
    if (!data) return nullptr;
    // The key is an address, which a new model may be given after an old one is freed. The weak
    // reference tells them apart: it no longer locks to the data just found, and the mesh is
    // uploaded again.
    auto& slot = models_[data.get()];
    if (slot.data.lock() != data) {
        slot.data = data;
        slot.mesh = std::make_unique<GlMesh>();
        slot.mesh->upload(*data);
    }
    return slot.mesh.get();
}

const GlMesh* GlRenderer::ribbonFor(Polyline& polyline, const Vec3& viewFacing) {
    const Vec3 facing =
        polyline.alignment() == PolylineAlignment::TransformZ ? polyline.transform().forward() : viewFacing;
    Ribbon& r = ribbons_[&polyline];
    // An address can come back for a different polyline, so the entry also holds a reference; when
    // that does not lead to this polyline, the entry starts afresh without a mesh.
    if (r.polyline.tryGet() != &polyline) r = Ribbon{Ref<Polyline>(&polyline), 0, Vec3(0.0f), nullptr};
    if (!r.mesh) r.mesh = std::make_unique<GlMesh>();
    // Rebuilt when the line has changed or the direction it faces has turned. A fresh entry faces
    // (0, 0, 0), a full unit from a unit direction, so its first use uploads. A ribbon that
    // follows the view is rebuilt again for a second camera looking another way.
    if (r.revision != polyline.revision() || glm::distance(r.facing, facing) > 1e-4f) {
        r.mesh->upload(buildRibbon(polyline.points(), polyline.widthCurve(), polyline.cornerVertices(),
                                   polyline.capVertices(), facing),
                       true);
        r.revision = polyline.revision();
        r.facing = facing;
    }
    return r.mesh.get();
}

// gather() casts statically on the strength of this answer, so a kind may be returned only for
// components that really are of that class.
GlRenderer::DrawnKind GlRenderer::drawnKind(const Component& c) {
    const auto kindOf = [](const Component& of) {
        if (dynamic_cast<const Camera*>(&of)) return DrawnKind::Camera;
        if (dynamic_cast<const Renderer*>(&of)) return DrawnKind::Renderer;
        if (dynamic_cast<const Polyline*>(&of)) return DrawnKind::Polyline;
        if (dynamic_cast<const TextMesh*>(&of)) return DrawnKind::Text;
        return DrawnKind::Nothing;
    };
    return kinds_.of(c, kindOf);
}

// Rebuilds the frame's lists from the world. The Draw entries made later point into items_, so it
// must not grow or shrink until the cameras are done.
void GlRenderer::gather() {
    cameras_.clear();
    items_.clear();
    polylines_.clear();
    text_->clear();
    for (Component* c : engine_.world().components()) {
        const DrawnKind kind = drawnKind(*c);
        if (kind == DrawnKind::Nothing || !c->isActiveAndEnabled()) continue;
        if (kind == DrawnKind::Camera) {
            cameras_.push_back(static_cast<Camera*>(c));
        } else if (kind == DrawnKind::Renderer) {
            auto* renderer = static_cast<Renderer*>(c);
            const MeshShape* shape = renderer->gameObject().getComponent<MeshShape>();
            // A renderer needs a MeshShape on the same object; without one it draws nothing.
            if (!shape) continue;
            DrawItem item;
            if (shape->shape == MeshKind::Model) {
                // A model has a single mesh, used at all three levels of detail. A name the
                // library does not know skips the renderer.
                item.mesh = item.coarseMesh = item.farMesh = modelMesh(shape->model);
                if (!item.mesh) continue;
            } else {
                item.mesh = &unitMesh(shape->shape, ShapeDetail::Fine);
                item.coarseMesh = &unitMesh(shape->shape, ShapeDetail::Coarse);
                item.farMesh = &unitMesh(shape->shape, ShapeDetail::Far);
            }
            item.material = renderer->drawnMaterial();
            // Without a material a shape counts as lit, and bindMaterial gives it a light grey.
            // Ribbons differ: without one they are unlit.
            item.lit = !item.material || item.material->shader().lit();
            item.textured = item.material && item.material->mainTexture();
            const Mat4 model = shapeModel(*renderer, *shape);
            item.placement.model = model;
            // Normals need the inverse transpose to stay upright on a surface stretched unevenly:
            // under a scale of (2, 1, 1) the direction (1, 1, 0) turns to (0.5, 1, 0).
            item.placement.normal = glm::inverseTranspose(glm::mat3(model));
            item.centre = Vec3(model[3]);
            // The matrix columns are the stretched axes, and the longest one scales the bounding
            // sphere: a mesh of radius 1 stretched 2 by 1 by 5 gets radius 5.
            const float scale =
                std::max({glm::length(Vec3(model[0])), glm::length(Vec3(model[1])), glm::length(Vec3(model[2]))});
            item.radius = item.mesh->boundingRadius() * scale;
            item.layer = renderer->gameObject().layer();
            // A negative determinant means an odd number of flipped axes, which reverses the
            // winding of the triangles. drawBatches turns the front face round for these.
            item.mirrored = glm::determinant(glm::mat3(model)) < 0.0f;
            items_.push_back(item);
        } else if (kind == DrawnKind::Polyline) {
            polylines_.push_back(static_cast<Polyline*>(c));
        } else {
            auto* text = static_cast<TextMesh*>(c);
            // The half-axes of the text's own mesh (a sign's board), which it stands in front of.
            std::array<Vec3, 3> board{Vec3(0.0f), Vec3(0.0f), Vec3(0.0f)};
            const GameObject& object = text->gameObject();
            const auto* renderer = object.getComponent<Renderer>();
            const auto* shape = object.getComponent<MeshShape>();
            if (renderer && shape && shape->shape != MeshKind::Model && renderer->isActiveAndEnabled()) {
                const Mat4 model = shapeModel(*renderer, *shape);
                // Each world axis of the shape is shortened to half the board: a column 4 long
                // with a half extent of 0.5 gives a half-axis of 2. With a model, or no active
                // renderer, the three stay zero.
                const Vec3 half = unitMesh(shape->shape, ShapeDetail::Fine).halfExtent();
                for (int i = 0; i < 3; ++i) board[i] = Vec3(model[i]) * half[i];
            }
            text_->add(*text, object.layer(), board);
        }
    }
    // A lower depth draws first, so later cameras land on top; equal depths keep the world's
    // order. This order also decides which camera gets the shadows.
    std::stable_sort(cameras_.begin(), cameras_.end(), [](const Camera* a, const Camera* b) { return a->depth < b->depth; });
}

GlProgram* GlRenderer::program(bool lit, bool textured) {
    const std::string texture = textured ? "#define TEXTURED 1\n" : "";
    // The variant follows from state that drawCamera sets, the taps and vertex lighting, plus the
    // two flags of the item. Tap index 2 means four samples, while 0 and 1 mean themselves.
    const int tap = tapIndex();
    Variant& variant = lit ? standard_[tap][vertexLighting_ ? 1 : 0][textured ? 1 : 0] : unlit_[textured ? 1 : 0];
    GlProgram* p = lit ? built(variant, "Standard", shaders::kMeshVertex, shaders::kStandardFragment,
                               texture + "#define LIT 1\n#define SHADOW_TAPS " + std::to_string(tap == 2 ? 4 : tap) + "\n" +
                                   (vertexLighting_ ? "#define VERTEX_LIGHTING 1\n" : ""))
                       : built(variant, "Unlit", shaders::kMeshVertex, shaders::kUnlitFragment, texture);
    // Uniform values stay with a program between draws, so they are sent once per camera pass. The
    // stamp tells whether this variant has already had them.
    if (!p || variant.cameraStamp == cameraStamp_) return p;
    // First use in this camera's pass: its view, light and fog.
    variant.cameraStamp = cameraStamp_;
    const CameraUniforms& c = cameraUniforms_;
    p->use();
    p->set("uViewProjection", c.viewProjection);
    // Unit 0 is where bindMaterial puts the main texture, and unit 1 where drawCamera puts the
    // shadow map.
    p->set("uMainTex", 0);
    if (lit) {
        p->set("uCamera", c.eye);
        p->set("uSunDirection", glm::normalize(sunDirection));
        p->set("uSunColor", sunColor);
        p->set("uSkyAmbient", skyAmbient);
        p->set("uGroundAmbient", groundAmbient);
        p->set("uSky", c.sky);
        p->set("uFogColor", c.fogColor);
        p->set("uFog", c.fog);
        p->set("uShadowTexel", shadowTexel_);
        p->set("uShadowOffset", c.withShadows ? shadowOffset_ : 0.0f);
        p->set("uShadowMatrix", shadowMatrix_);
        p->set("uShadowMap", 1);
    }
    return p;
}

// Sends what varies by material; the program has to be in use already, as the setters act on the
// current one.
void GlRenderer::bindMaterial(GlProgram& program, const Material* material) {
    const Vec4 color = material ? material->color() : Vec4(0.8f, 0.8f, 0.8f, 1.0f);
    program.set("uColor", color);
    // The location tests skip work for variants that lack these uniforms, such as an unlit shader.
    if (program.location("uTwoSided") >= 0) program.set("uTwoSided", twoSided_ ? 1.0f : 0.0f);
    if (program.location("uSmoothness") >= 0) {
        const float smoothness =
            std::clamp(material && material->hasFloat("_Glossiness") ? material->getFloat("_Glossiness") : 0.5f, 0.0f, 1.0f);
        program.set("uMetallic", material ? material->getFloat("_Metallic") : 0.0f);
        program.set("uSmoothness", smoothness);
        // Smoothness 0 gives an exponent of 2, the default 0.5 gives 2^6 = 64, and 1 gives 2048.
        program.set("uShininess", std::exp2(10.0f * smoothness + 1.0f));
    }
    // Textures laid in metres: "_TileSize" across (and over flat ground), "_TileHeight" up a wall.
    const float tile = material && material->hasFloat("_TileSize") ? material->getFloat("_TileSize") : 0.0f;
    // The height falls back to the tile size: "_TileSize" 2 alone gives (2, 2). With neither set
    // the result is (0, 0.01), as the height is held above zero.
    const float tileHeight = material && material->hasFloat("_TileHeight") ? material->getFloat("_TileHeight") : tile;
    program.set("uTile", Vec2(std::max(tile, 0.0f), std::max(tileHeight, 0.01f)));
    const Texture* texture = material ? material->mainTexture() : nullptr;
    if (texture) {
        glActiveTexture(GL_TEXTURE0);
        glBindTexture(GL_TEXTURE_2D, textures_->get(texture));
    }
}

// Draws the list in runs of neighbours that share mesh, material, winding and lighting. With
// `group` the list is reordered to make those runs long; without it the caller's order stands, as
// blending needs. In a shadow pass the caller has already bound the program, and materials are
// ignored.
void GlRenderer::drawBatches(std::vector<Draw>& draws, bool group, bool shadowPass) {
    if (draws.empty()) return;
    auto sameBatch = [](const Draw& a, const Draw& b) {
        return a.mesh == b.mesh && a.item->material == b.item->material && a.item->mirrored == b.item->mirrored &&
               a.item->lit == b.item->lit;
    };
    if (group) {
        // One batch per mesh and material, near copies first inside it, and the batch with
        // the nearest copy first: what is drawn first hides what is behind from shading.
        std::sort(draws.begin(), draws.end(), [](const Draw& a, const Draw& b) {
            // Distance comes last among the keys, so it only orders copies within a batch, and the
            // first draw of a run is its nearest.
            return std::tie(a.item->lit, a.item->textured, a.item->material, a.mesh, a.item->mirrored, a.distance) <
                   std::tie(b.item->lit, b.item->textured, b.item->material, b.mesh, b.item->mirrored, b.distance);
        });
        // Half-open ranges into draws. Runs whose nearest copies are 12, 3 and 7 away come out as
        // 3, 7, 12.
        std::vector<std::pair<size_t, size_t>> runs;
        for (size_t i = 0; i < draws.size();) {
            size_t j = i + 1;
            while (j < draws.size() && sameBatch(draws[i], draws[j])) ++j;
            runs.emplace_back(i, j);
            i = j;
        }
        std::stable_sort(runs.begin(), runs.end(),
                         [&](const auto& a, const auto& b) { return draws[a.first].distance < draws[b.first].distance; });
        std::vector<Draw> ordered;
        ordered.reserve(draws.size());
        for (const auto& [from, to] : runs) ordered.insert(ordered.end(), draws.begin() + from, draws.begin() + to);
        draws.swap(ordered);
    }
    // Placements go in the same order as draws, so an index into one is an index into the other.
    // That is what lets a run pass i as its first copy, even after an earlier run was skipped.
    instances_.clear();
    for (const Draw& d : draws) instances_.push_back(d.item->placement);
    glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer_);
    // Giving the buffer new storage lets the driver keep the old contents for draws still under
    // way instead of waiting for them.
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(instances_.size() * sizeof(MeshInstance)), instances_.data(),
                 GL_STREAM_DRAW);
    GlProgram* current = nullptr;
    const Material* bound = nullptr;
    for (size_t i = 0; i < draws.size();) {
        const DrawItem& head = *draws[i].item;
        const GlMesh* mesh = draws[i].mesh;
        size_t j = i + 1;
        while (j < draws.size() && sameBatch(draws[i], draws[j])) ++j;
        if (!shadowPass) {
            GlProgram* chosen = program(head.lit, head.textured);
            if (!chosen) {
                i = j;
                continue;
            }
            // Uniforms belong to a program, so after a switch the material is sent again even if
            // it is the same one. As current starts out null, the first run comes through here
            // too, including one with a null material.
            if (chosen != current) {
                chosen->use();
                current = chosen;
                bindMaterial(*chosen, head.material);
                bound = head.material;
            } else if (bound != head.material) {
                bindMaterial(*chosen, head.material);
                bound = head.material;
            }
            // Clockwise is the front for ordinary meshes; a mirrored one has its winding reversed.
            glFrontFace(head.mirrored ? GL_CCW : GL_CW);
        }
        const auto count = static_cast<GLsizei>(j - i);
        mesh->drawInstanced(instanceBuffer_, i, count);
        ++stats_.drawCalls;
        stats_.triangles += static_cast<long long>(mesh->indexCount() / 3) * count;
        i = j;
    }
    // Back to the usual winding, which other draws rely on when the last run was mirrored.
    glFrontFace(GL_CW);
}

// Renders depth as seen from the sun into a square box ahead of the camera, and leaves the matrix,
// texel size and offset for program() to hand to the lit shaders.
void GlRenderer::drawShadows(const Camera& camera, const QualitySettings& q) {
    const Vec3 toSun = glm::normalize(sunDirection);
    // Half the distance, used both as the box's half width and as how far ahead its middle lies: a
    // shadow distance of 80 covers from the camera to 80 ahead.
    const float reach = q.shadowDistance * 0.5f;
    const Vec3 centre = camera.transform().position() + camera.transform().forward() * reach;
    shadowMap_->ensure(q.shadowMapSize);
    // lookAt breaks down when up and the view direction are parallel, so a sun almost overhead
    // takes z as up.
    const Vec3 up = std::fabs(toSun.y) > 0.99f ? Vec3(0, 0, 1) : Vec3(0, 1, 0);
    // Whole texels only, so shadow edges stay put while the camera moves.
    const Mat4 turn = glm::lookAt(Vec3(0.0f), -toSun, up);
    const Vec3 inLight = Vec3(turn * Vec4(centre, 1.0f));
    // The width of one texel in the scene: a reach of 40 on a map of 2048 gives 80 / 2048, about
    // 0.039.
    const float texel = 2.0f * reach / static_cast<float>(q.shadowMapSize);
    const Vec2 snapped = glm::floor(Vec2(inLight) / texel) * texel;
    const float depthRange = 400.0f;
    // The light looks down its negative z, so this shift puts the middle of the box 200 in front
    // of it, halfway through the depth range. Casters up to 200 from the middle towards the sun
    // still fit.
    const Mat4 view = glm::translate(Mat4(1.0f), -Vec3(snapped, inLight.z + depthRange * 0.5f)) * turn;
    const Mat4 lightViewProjection = glm::ortho(-reach, reach, -reach, reach, 0.0f, depthRange) * view;

    // What lies in the map's box, and covers as many of its texels as things on screen must.
    const auto box = frustumPlanes(lightViewProjection);
    // smallestDrawn is a width in pixels, hence the half: with 2 pixels and texels of 0.04,
    // anything of a radius under 0.04 is left out.
    const float smallestRadius = q.smallestDrawn * 0.5f * texel;
    std::vector<Draw> casters;
    for (const DrawItem& item : items_) {
        if (!camera.drawsLayer(item.layer) || !item.lit) continue;
        if (item.radius < smallestRadius || !sphereVisible(box, item.centre, item.radius)) continue;
        // The coarse mesh will do for a silhouette, however near the caster is.
        casters.push_back({&item, item.coarseMesh});
    }
    stats_.shadowCasters = static_cast<int>(casters.size());
    shadowMap_->bindForDrawing();
    // glClear obeys the scissor box and the depth mask, so both are reset first, or part of the
    // last map could remain.
    glDisable(GL_SCISSOR_TEST);
    glDepthMask(GL_TRUE);
    glClear(GL_DEPTH_BUFFER_BIT);
    glEnable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glEnable(GL_POLYGON_OFFSET_FILL);
    // Pushes the stored depth a little away from the light, so that a lit surface does not shadow
    // itself through rounding.
    glPolygonOffset(2.0f, 4.0f);
    // Without the program the map simply stays cleared, with no casters in it.
    if (GlProgram* shadow = built(shadow_, "shadow", shaders::kShadowVertex, shaders::kShadowFragment, "")) {
        shadow->use();
        shadow->set("uViewProjection", lightViewProjection);
        drawBatches(casters, true, true);
    }
    glDisable(GL_POLYGON_OFFSET_FILL);
    // Clip coordinates run from -1 to 1 and texture coordinates from 0 to 1; halving and adding
    // 0.5 takes one to the other.
    const Mat4 bias = glm::translate(Mat4(1.0f), Vec3(0.5f)) * glm::scale(Mat4(1.0f), Vec3(0.5f));
    shadowMatrix_ = bias * lightViewProjection;
    shadowTexel_ = 1.0f / static_cast<float>(q.shadowMapSize);
    shadowOffset_ = texel * 1.5f;
}

// Draws one camera's view into its part of the target: opaque shapes, sky, ribbons, see-through
// shapes, then texts. The blended kinds need what lies behind them drawn already, so the order
// matters.
void GlRenderer::drawCamera(const Camera& camera, int width, int height, const QualitySettings& q, bool withShadows) {
    const PixelRect r = camera.pixelRect(width, height);
    if (r.empty()) return;
    ++stats_.cameras;
    glViewport(r.x, r.y, r.width, r.height);
    // The viewport does not limit glClear, but the scissor does; without it a small camera would
    // wipe the views around it.
    glScissor(r.x, r.y, r.width, r.height);
    glEnable(GL_SCISSOR_TEST);
    glDepthMask(GL_TRUE);
    if (camera.clearFlags == CameraClear::Color || camera.clearFlags == CameraClear::Skybox) {
        const Vec4& bg = camera.backgroundColor;
        glClearColor(bg.r, bg.g, bg.b, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    } else if (camera.clearFlags == CameraClear::Depth) {
        glClear(GL_DEPTH_BUFFER_BIT);
    }

    // A map looks straight down from high above: the level's draw distance (a limit on how far
    // ahead a driver sees) would leave it nothing but its background.
    const float levelDistance = camera.orthographic ? camera.farClipPlane : q.drawDistance;
    const float drawDistance = std::min(camera.farClipPlane, levelDistance);
    const Mat4 projection = camera.projectionMatrix(static_cast<float>(r.width) / static_cast<float>(r.height), levelDistance);
    const Mat4 viewProjection = projection * camera.viewMatrix();
    // Pixels a metre spans on screen, a metre away (a view) or anywhere (a map).
    const float pixelsPerMetre = projection[1][1] * static_cast<float>(r.height) * 0.5f;
    // Half of a width in pixels, to compare with a radius on screen.
    const float smallestRadius = q.smallestDrawn * 0.5f;
    const auto planes = frustumPlanes(viewProjection);
    const Vec3 eye = camera.transform().position();
    // An orthographic map seen from high up fogs nothing; a view fogs over the far two thirds
    // of what it draws, into the horizon's colour.
    const Vec2 fog = camera.orthographic ? Vec2(1e9f, 2e9f) : Vec2(drawDistance * 0.35f, drawDistance);

    // With no taps, program() picks the variants compiled without shadow sampling.
    taps_ = withShadows ? q.shadowTaps : 0;
    vertexLighting_ = q.vertexLighting;
    cameraUniforms_ = CameraUniforms{viewProjection, eye, linear(camera.backgroundColor), glm::sqrt(horizonOf(camera)), fog,
                                     withShadows};
    // Makes the variants take the new uniforms at their next use, so it has to change before this
    // camera's first batch.
    ++cameraStamp_;
    glActiveTexture(GL_TEXTURE1);
    // Lit shaders name unit 1 as their shadow map, so it gets a texture even for a camera without
    // shadows.
    glBindTexture(GL_TEXTURE_2D, withShadows ? shadowMap_->texture() : shadowMap_->standIn());
    glActiveTexture(GL_TEXTURE0);

    std::vector<Draw> opaque, transparent;
    for (const DrawItem& item : items_) {
        if (!camera.drawsLayer(item.layer)) continue;
        const float centreDistance = glm::distance(item.centre, eye);
        // To the near side of the sphere, negative when the eye is inside it. A large ground plane
        // therefore stays although its centre is beyond the draw distance.
        const float distance = centreDistance - item.radius;
        if (!camera.orthographic && distance > drawDistance) continue;
        // Size shrinks with distance in a view but not in a map. The lower bound avoids a division
        // by zero with the eye right at the centre.
        const float onScreen = item.radius * pixelsPerMetre / (camera.orthographic ? 1.0f : std::max(centreDistance, 1e-3f));
        if (onScreen < smallestRadius) continue;
        if (!sphereVisible(planes, item.centre, item.radius)) continue;
        // Round shapes lose sides where nobody can count them.
        const bool coarse = camera.orthographic || distance > kCoarseBeyond;
        // Size on screen is asked first. At 1000 pixels per metre, a sphere of radius 0.5 whose
        // centre is 40 away spans 12.5 pixels and is drawn coarse; at 100 away it spans 5 and gets
        // the far mesh.
        const GlMesh* mesh = onScreen < kFarBelowPixels ? item.farMesh : coarse ? item.coarseMesh : item.mesh;
        // Sorted by the centre's distance: a ground plane under everything goes last.
        const Draw d{&item, mesh, distance + item.radius};
        (item.material && item.material->color().a < 0.999f ? transparent : opaque).push_back(d);
    }
    // Set afresh for each camera, since the shadow pass leaves culling off.
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glEnable(GL_CULL_FACE);
    glCullFace(GL_BACK);
    glDisable(GL_BLEND);
    drawBatches(opaque, true, false);
    // After the opaque shapes and before the blended ones, which need the sky beneath them.
    if (camera.clearFlags == CameraClear::Skybox && !camera.orthographic) drawSky(camera, viewProjection, eye);

    // Flat ribbons: both faces, just above what they lie on.
    std::vector<DrawItem> ribbons;
    const Vec3 towardsCamera = -camera.transform().forward();
    for (Polyline* line : polylines_) {
        if (!camera.drawsLayer(line->layer())) continue;
        const GlMesh* mesh = ribbonFor(*line, towardsCamera);
        if (!mesh || mesh->indexCount() == 0) continue;
        // The placement stays the identity, so the ribbon's points are taken as world coordinates.
        DrawItem item;
        item.mesh = mesh;
        item.material = line->material();
        item.lit = item.material && item.material->shader().lit();
        item.textured = item.material && item.material->mainTexture();
        ribbons.push_back(item);
    }
    // Pointers are taken in a second loop because ribbons may move its items while it grows.
    std::vector<Draw> ribbonList;
    for (const DrawItem& item : ribbons) ribbonList.push_back({&item, item.mesh});
    glDisable(GL_CULL_FACE);
    glEnable(GL_POLYGON_OFFSET_FILL);
    // Negative values pull the ribbon towards the viewer, the opposite of the shadow pass.
    glPolygonOffset(-1.0f, -2.0f);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    // bindMaterial reads this flag during the batch, so it has to be on before the call and off
    // again for the shapes that follow.
    twoSided_ = true;
    drawBatches(ribbonList, false, false);
    twoSided_ = false;
    glDisable(GL_POLYGON_OFFSET_FILL);
    glEnable(GL_CULL_FACE);

    // Blending depends on order, so the farthest goes first, and the list is passed on ungrouped
    // to keep it that way.
    std::sort(transparent.begin(), transparent.end(), [](const Draw& a, const Draw& b) { return a.distance > b.distance; });
    // See-through shapes are still tested against depth but do not write it, so one cannot cut
    // away another drawn later.
    glDepthMask(GL_FALSE);
    drawBatches(transparent, false, false);
    // Texts last, hidden by what stands in front but never tinted by a see-through zone.
    if (const int triangles = text_->draw(camera, viewProjection, planes, r, drawDistance)) {
        ++stats_.drawCalls;
        stats_.triangles += triangles;
    }
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
    glDisable(GL_SCISSOR_TEST);
}

void GlRenderer::drawSky(const Camera& camera, const Mat4& viewProjection, const Vec3& eye) {
    GlProgram* sky = built(sky_, "Sky", shaders::kSkyVertex, shaders::kSkyFragment, "");
    if (!sky) return;
    const Vec3 horizon = horizonOf(camera);
    sky->use();
    sky->set("uInverseViewProjection", glm::inverse(viewProjection));
    sky->set("uCamera", eye);
    sky->set("uHorizon", horizon);
    // The same hue, deeper towards the top.
    sky->set("uZenith", linear(camera.backgroundColor) * Vec3(0.30f, 0.45f, 0.85f));
    sky->set("uSunDirection", glm::normalize(sunDirection));
    sky->set("uSunColor", sunColor);
    // The sky must leave no depth behind, or it could hide what is drawn after it. Both this and
    // culling are put back at the end for the rest of drawCamera.
    glDepthMask(GL_FALSE);
    glDisable(GL_CULL_FACE);
    // The three vertices read no buffer, yet a core context still wants a vertex array bound, so
    // an empty one serves.
    glBindVertexArray(skyVao_);
    glDrawArrays(GL_TRIANGLES, 0, 3);
    glBindVertexArray(0);
    ++stats_.drawCalls;
    ++stats_.triangles;
    glEnable(GL_CULL_FACE);
    glDepthMask(GL_TRUE);
}

void GlRenderer::draw(int width, int height) {
    stats_ = FrameStats{};
    // Keeps the window's size, because width and height are overwritten below when the scene is
    // drawn at another resolution.
    const PixelRect drawable{0, 0, width, height};
    const QualitySettings q = qualitySettings(engine_.application().qualityLevel(), softwareRenderer_);
    gather();

    // There is one shadow map, so one camera gets it: the first in depth order that is not
    // orthographic.
    const Camera* shadowed = nullptr;
    if (q.shadows)
        for (const Camera* c : cameras_)
            if (!c->orthographic) {
                shadowed = c;
                break;
            }
    // Drawn before the scene's framebuffer is bound, since the shadow pass binds its own.
    if (shadowed) drawShadows(*shadowed, q);

    // The 3D scene at the level's resolution and anti-aliasing; straight onto the window at full.
    const bool direct = q.resolutionScale >= 0.999f && q.msaaSamples == 0;
    if (direct) {
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
    } else {
        // A window of 1280 by 720 at a scale of 0.75 gives 960 by 540. At least one pixel is kept,
        // so a minimised window does not ask for an empty target.
        width = std::max(1, static_cast<int>(std::lround(drawable.width * q.resolutionScale)));
        height = std::max(1, static_cast<int>(std::lround(drawable.height * q.resolutionScale)));
        target_->ensure(width, height, q.msaaSamples);
        target_->bind();
    }
    glViewport(0, 0, width, height);
    // Clears the whole target, so places that no camera covers show the plain background and not
    // the last frame.
    glDisable(GL_SCISSOR_TEST);
    glDepthMask(GL_TRUE);
    glClearColor(kEmptyBackground.r, kEmptyBackground.g, kEmptyBackground.b, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    for (const Camera* camera : cameras_) drawCamera(*camera, width, height, q, camera == shadowed);
    if (!direct) target_->present(drawable.width, drawable.height);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glViewport(0, 0, drawable.width, drawable.height);
    textures_->sweep();
}

}  // namespace av
