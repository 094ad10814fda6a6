#include "platform/render/gl/GlText.hpp"

#include <imgui.h>
#include <imgui_internal.h>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstring>
#include <filesystem>

#include "platform/render/Camera.hpp"
#include "platform/render/gl/Frustum.hpp"
#include "platform/render/gl/GlTextures.hpp"
#include "platform/render/gl/ShaderSources.hpp"
#include "platform/scene/Transform.hpp"
#include "platform/ui/Widgets.hpp"
#include "platform/ui/draw/UiPainter.hpp"

namespace av {

namespace {

// Glyphs are made once at this many pixels a line; mipmaps serve the far ones.
constexpr float kAtlasPixels = 64.0f;
// Lines shorter than this many pixels are left out, as the overlay did: nobody reads them.
constexpr float kSmallestLine = 4.0f;
// World units towards the camera, so a text lying on a surface does not fight with it.
constexpr float kLift = 0.02f;

uint8_t byte(float v) { return static_cast<uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f)); }

}  // namespace

GlText::GlText() = default;

GlText::~GlText() {
    if (vbo_) glDeleteBuffers(1, &vbo_);
    if (vao_) glDeleteVertexArrays(1, &vao_);
    if (texture_) glDeleteTextures(1, &texture_);
}

bool GlText::ready(std::string& error) {
    if (!program_.build("Text", shaders::kTextVertex, shaders::kTextFragment, error)) return false;
    // The widgets' own bold face, in an atlas of our own: the widgets' atlas belongs to
    // ImGui's context and only exists once its first frame has been drawn.
    atlas_ = std::make_unique<ImFontAtlas>();
    atlas_->TexGlyphPadding = 4;  // room for the smaller mipmaps before glyphs bleed together
    for (const char* file : {UiPainter::kBoldFontFile, UiPainter::kFontFile}) {
        std::error_code ec;
        if (!std::filesystem::exists(file, ec)) continue;
        ImFontConfig config;
        config.OversampleH = 1;
        config.OversampleV = 1;
        font_ = atlas_->AddFontFromFileTTF(file, kAtlasPixels, &config, atlas_->GetGlyphRangesDefault());
        if (font_) break;
    }
    if (!font_) font_ = atlas_->AddFontDefault();
    unsigned char* pixels = nullptr;
    int width = 0, height = 0;
    atlas_->GetTexDataAsAlpha8(&pixels, &width, &height);
    if (!pixels || !font_) {
        error = "no glyphs for 3D text";
        return false;
    }
    glGenTextures(1, &texture_);
    glBindTexture(GL_TEXTURE_2D, texture_);
    uploadWithMipmaps(width, height, 1, pixels);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    atlas_->ClearTexData();  // the glyphs' places stay; the pixels live on the GPU now

    glGenVertexArrays(1, &vao_);
    glGenBuffers(1, &vbo_);
    glBindVertexArray(vao_);
    glBindBuffer(GL_ARRAY_BUFFER, vbo_);
    const auto stride = static_cast<GLsizei>(sizeof(Vertex));
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(Vertex, position)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride, reinterpret_cast<void*>(offsetof(Vertex, color)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(Vertex, uv)));
    glBindVertexArray(0);
    return true;
}

void GlText::clear() {
    texts_.clear();
    glyphs_.clear();
}

void GlText::add(const TextMesh& text, int layer, const std::array<Vec3, 3>& shape) {
    if (!font_ || text.text.empty() || text.color.a <= 0.0f || text.characterSize <= 0.0f) return;
    // Laid out as ImGui lays out a label (left-aligned lines, a line FontSize tall), the
    // block centred on the object, in lines with y up.
    const float line = font_->FontSize;
    const size_t first = glyphs_.size();
    float x = 0.0f, y = 0.0f, widest = 0.0f;
    int lines = 1;
    const char* at = text.text.c_str();
    const char* end = at + text.text.size();
    while (at < end) {
        unsigned int c = 0;
        at += std::max(1, ImTextCharFromUtf8(&c, at, end));
        if (c == '\n') {
            widest = std::max(widest, x);
            x = 0.0f;
            y += line;
            ++lines;
            continue;
        }
        if (c == '\r' || c > 0xffff) continue;
        const ImFontGlyph* g = font_->FindGlyph(static_cast<ImWchar>(c));
        if (!g) continue;
        if (g->Visible)
            glyphs_.push_back(Glyph{{x + g->X0, y + g->Y1}, {x + g->X1, y + g->Y0}, {g->U0, g->V1}, {g->U1, g->V0}});
        x += g->AdvanceX;
    }
    widest = std::max(widest, x);
    const Vec2 middle(widest * 0.5f, lines * line * 0.5f);
    float radius = 0.0f;
    for (size_t i = first; i < glyphs_.size(); ++i) {
        Glyph& g = glyphs_[i];
        g.min = Vec2(g.min.x - middle.x, middle.y - g.min.y) / line;
        g.max = Vec2(g.max.x - middle.x, middle.y - g.max.y) / line;
        radius = std::max({radius, glm::length(g.min), glm::length(g.max)});
    }
    if (glyphs_.size() == first) return;
    texts_.push_back(Item{text.transform().position(), text.color, text.characterSize, shape, layer, first,
                          glyphs_.size() - first, radius});
}

int GlText::draw(const Camera& camera, const Mat4& viewProjection, const std::array<Vec4, 6>& planes,
                 const PixelRect& rect, float drawDistance) {
    if (texts_.empty()) return 0;
    // Every text faces the camera, upright on the screen: a sign's name reads the same from
    // every street that sees it, as the overlay used to show it.
    const Mat4 view = camera.viewMatrix();
    const Vec3 right = glm::normalize(Vec3(view[0][0], view[1][0], view[2][0]));
    const Vec3 up = glm::normalize(Vec3(view[0][1], view[1][1], view[2][1]));
    const Vec3 forward = -glm::normalize(Vec3(view[0][2], view[1][2], view[2][2]));
    const Vec3 eye = camera.transform().position();

    visible_.clear();
    for (const Item& item : texts_) {
        if (!camera.drawsLayer(item.layer)) continue;
        const float depth = glm::dot(item.position - eye, forward);
        // A text on a sign stands just in front of its own board, whatever the side it is
        // seen from: moved towards the camera past the board's nearest point, and made
        // smaller by as much, so it shows where and as large as the overlay put it.
        float ahead = kLift;
        for (const Vec3& axis : item.shape) ahead += std::fabs(glm::dot(axis, forward));
        Vec3 centre;
        float scale = item.lineHeight;
        if (camera.orthographic) {
            centre = item.position - forward * ahead;
        } else {
            if (depth > drawDistance) continue;
            const float placed = depth - ahead;
            if (placed <= camera.nearClipPlane) continue;
            const float k = placed / depth;
            centre = eye + (item.position - eye) * k;
            scale *= k;
        }
        const float linePixels = item.lineHeight * camera.pixelsPerUnit(depth, rect.height);
        if (linePixels < kSmallestLine) continue;
        // Half a line more holds the shadow copy.
        if (!sphereVisible(planes, centre, (item.radius + 0.5f) * scale)) continue;
        // The dark copy a little right and down, as the overlay's: 1/22 of a line, a pixel at least.
        const float shadow = std::max(1.0f / linePixels, 1.0f / 22.0f);
        visible_.push_back(Visible{&item, centre, scale, shadow, glm::dot(centre - eye, forward)});
    }
    if (visible_.empty()) return 0;
    // Far ones first, so nearer texts blend over them.
    std::sort(visible_.begin(), visible_.end(), [](const Visible& a, const Visible& b) { return a.depth > b.depth; });

    vertices_.clear();
    for (const Visible& v : visible_) {
        const Item& item = *v.item;
        const uint8_t alpha = byte(item.color.a);
        const std::array<uint8_t, 4> shade{0, 0, 0, byte(item.color.a * 0.6f)};
        const std::array<uint8_t, 4> ink{byte(item.color.r), byte(item.color.g), byte(item.color.b), alpha};
        for (int pass = 0; pass < 2; ++pass) {
            const Vec2 offset = pass == 0 ? Vec2(v.shadow, -v.shadow) : Vec2(0.0f);
            const auto& colour = pass == 0 ? shade : ink;
            uint32_t packed;
            std::memcpy(&packed, colour.data(), 4);
            for (size_t i = item.first; i < item.first + item.count; ++i) {
                const Glyph& g = glyphs_[i];
                const auto corner = [&](float x, float y, float u, float w) {
                    return Vertex{v.centre + (right * (x + offset.x) + up * (y + offset.y)) * v.scale, {u, w}, packed};
                };
                const Vertex a = corner(g.min.x, g.min.y, g.uv0.x, g.uv0.y);
                const Vertex b = corner(g.max.x, g.min.y, g.uv1.x, g.uv0.y);
                const Vertex c = corner(g.max.x, g.max.y, g.uv1.x, g.uv1.y);
                const Vertex d = corner(g.min.x, g.max.y, g.uv0.x, g.uv1.y);
                vertices_.insert(vertices_.end(), {a, b, c, a, c, d});
            }
        }
    }

    program_.use();
    program_.set("uViewProjection", viewProjection);
    program_.set("uAtlas", 0);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, texture_);
    glBindVertexArray(vao_);
    glBindBuffer(GL_ARRAY_BUFFER, vbo_);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices_.size() * sizeof(Vertex)), vertices_.data(),
                 GL_STREAM_DRAW);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glDepthMask(GL_FALSE);
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glEnable(GL_POLYGON_OFFSET_FILL);
    glPolygonOffset(-1.0f, -2.0f);
    glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(vertices_.size()));
    glDisable(GL_POLYGON_OFFSET_FILL);
    glEnable(GL_CULL_FACE);
    glBindVertexArray(0);
    return static_cast<int>(vertices_.size() / 3);
}

}  // namespace av
