#pragma once
// 3D text (TextMesh) drawn in each camera's pass: glyph quads from a font atlas of the
// widgets' bold font, depth-tested against what the camera drew, alpha-blended, no depth
// written. Headless runs never make one; it is built with the window, never by a scene.
#include <array>
#include <memory>
#include <string>
#include <vector>

#include "platform/math/Math.hpp"
#include "platform/render/gl/GlProgram.hpp"

struct ImFontAtlas;
struct ImFont;

namespace av {

class Camera;
class TextMesh;
struct PixelRect;

class GlText {
public:
    GlText();
    ~GlText();
    GlText(const GlText&) = delete;
    GlText& operator=(const GlText&) = delete;

    // Builds the atlas, its texture and the program; false with the reason.
    bool ready(std::string& error);

    // The texts of this frame. `shape` is the world box of the text's own mesh (a sign's
    // board: its centre's three half-axes), all zero when it has none.
    void clear();
    void add(const TextMesh& text, int layer, const std::array<Vec3, 3>& shape);
    bool empty() const { return texts_.empty(); }

    // Draws the texts the camera's layers hold into the bound target, over what the pass
    // drew so far, in one call; returns the triangles drawn (0: no call made).
    // `planes` are the camera's frustum planes (normals inwards).
    int draw(const Camera& camera, const Mat4& viewProjection, const std::array<Vec4, 6>& planes,
             const PixelRect& rect, float drawDistance);

private:
    struct Glyph {
        Vec2 min, max;  // in lines from the text's centre, y up
        Vec2 uv0, uv1;
    };
    struct Item {
        Vec3 position;
        Vec4 color;
        float lineHeight;
        std::array<Vec3, 3> shape;
        int layer;
        size_t first, count;  // into glyphs_
        float radius;         // in lines: the farthest glyph corner from the centre
    };
    struct Vertex {
        Vec3 position;
        Vec2 uv;
        uint32_t color;
    };
    struct Visible {
        const Item* item;
        Vec3 centre;
        float scale;  // world units per line where it is drawn
        float shadow; // the shadow's offset, in lines
        float depth;
    };

    std::unique_ptr<ImFontAtlas> atlas_;
    ImFont* font_ = nullptr;
    GlProgram program_;
    GLuint texture_ = 0, vao_ = 0, vbo_ = 0;
    std::vector<Item> texts_;
    std::vector<Glyph> glyphs_;
    std::vector<Visible> visible_;
    std::vector<Vertex> vertices_;
};

}  // namespace av
