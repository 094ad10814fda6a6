/*
 * Uploads images as 2D GL textures with CPU-built mipmaps and caches one GL texture per Texture
 * object. A lookup goes through get(), which creates the entry on first use and uploads pixels
 * again only when the texture's revision differs from the entry's. Entries are keyed by address,
 * so each also keeps a Ref that tells whether the object at that address is still the same one.
 * sweep() frees entries whose texture has gone. All of it, the destructor included, needs the GL
 * context current.
 */
#include "platform/render/gl/GlTextures.hpp"

#include <algorithm>
#include <vector>

namespace av {

void uploadWithMipmaps(int width, int height, int channels, const uint8_t* pixels) {
    const GLenum internal = channels == 1 ? GL_R8 : GL_RGBA8;
    const GLenum format = channels == 1 ? GL_RED : GL_RGBA;
    // Rows are tightly packed; at GL's default alignment of 4, a one-channel row 5 wide would be
    // read as 8 bytes and skew the picture.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, internal, width, height, 0, format, GL_UNSIGNED_BYTE, pixels);
    std::vector<uint8_t> above(pixels, pixels + static_cast<size_t>(width) * height * channels), below;
    // Runs down to 1x1, since a mipmapping filter needs the complete chain: 4x1 gives levels 4x1,
    // 2x1 and 1x1.
    for (int level = 1; width > 1 || height > 1; ++level) {
        const int w = std::max(1, width / 2), h = std::max(1, height / 2);
        below.assign(static_cast<size_t>(w) * h * channels, 0);
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x)
                for (int c = 0; c < channels; ++c) {
                    // An odd side's last row or column folds into its neighbour's.
                    const int x0 = std::min(2 * x, width - 1), x1 = std::min(2 * x + 1, width - 1);
                    const int y0 = std::min(2 * y, height - 1), y1 = std::min(2 * y + 1, height - 1);
                    auto at = [&](int px, int py) { return above[(static_cast<size_t>(py) * width + px) * channels + c]; };
                    // The sum is done in int, so it cannot overflow a byte; the +2 rounds to
                    // nearest: 10, 11, 11, 11 gives 45 / 4 = 11, not 10.
                    below[(static_cast<size_t>(y) * w + x) * channels + c] =
                        static_cast<uint8_t>((at(x0, y0) + at(x1, y0) + at(x0, y1) + at(x1, y1) + 2) / 4);
                }
        glTexImage2D(GL_TEXTURE_2D, level, internal, w, h, 0, format, GL_UNSIGNED_BYTE, below.data());
        above.swap(below);
        width = w;
        height = h;
    }
}

namespace {

void upload(GLuint id, const Image& image) {
    glBindTexture(GL_TEXTURE_2D, id);
    const uint8_t white[4] = {255, 255, 255, 255};
    if (image.empty())
        uploadWithMipmaps(1, 1, 4, white);
    else
        uploadWithMipmaps(image.width, image.height, 4, image.rgba.data());
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_REPEAT);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_REPEAT);
}

}  // namespace

GlTextures::GlTextures() {
    glGenTextures(1, &white_);
    upload(white_, Image{});
}

GlTextures::~GlTextures() {
    for (auto& [key, e] : entries_) glDeleteTextures(1, &e.id);
    glDeleteTextures(1, &white_);
}

GLuint GlTextures::get(const Texture* texture) {
    if (!texture) return white_;
    auto it = entries_.find(texture);
    // Same address but another texture (the old one went and a new one took its place).
    if (it != entries_.end() && it->second.texture.tryGet() != texture) {
        // The entry holds a bare GL name, so it must be deleted before the erase loses it.
        glDeleteTextures(1, &it->second.id);
        entries_.erase(it);
        it = entries_.end();
    }
    if (it == entries_.end()) {
        Entry e;
        e.texture = Ref<Texture>(const_cast<Texture*>(texture));
        glGenTextures(1, &e.id);
        it = entries_.emplace(texture, e).first;
    }
    Entry& e = it->second;
    if (e.revision != texture->revision()) {
        // This leaves the texture bound on the active unit, so a get() can replace a binding made
        // earlier.
        upload(e.id, texture->image());
        e.revision = texture->revision();
    }
    return e.id;
}

void GlTextures::sweep() {
    for (auto it = entries_.begin(); it != entries_.end();) {
        if (!it->second.texture.valid()) {
            glDeleteTextures(1, &it->second.id);
            it = entries_.erase(it);
        } else {
            ++it;
        }
    }
}

}  // namespace av
