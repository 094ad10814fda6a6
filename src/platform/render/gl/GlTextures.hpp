#pragma once
// The game's textures on the GPU, uploaded when first drawn and again when their pixels
// change; a texture whose holder has gone is let go at the next sweep.
#include <cstdint>
#include <unordered_map>

#include "platform/render/Texture.hpp"
#include "platform/render/gl/Gl.hpp"

namespace av {

// Uploads an image of 1 (GL_R8) or 4 (GL_RGBA8) bytes a pixel into the bound 2D texture with
// its whole chain of mipmaps, each level the mean of 2 by 2 of the one above, made on the CPU:
// a software GL driver makes them by compiling and running a shader, which costs more than
// the rest of start-up together.
void uploadWithMipmaps(int width, int height, int channels, const uint8_t* pixels);

class GlTextures {
public:
    GlTextures();
    ~GlTextures();
    GlTextures(const GlTextures&) = delete;
    GlTextures& operator=(const GlTextures&) = delete;

    // The GL name for the texture (white when there is none).
    GLuint get(const Texture* texture);
    GLuint white() const { return white_; }
    // Frees textures whose holders have gone.
    void sweep();
    size_t size() const { return entries_.size(); }

private:
    struct Entry {
        Ref<Texture> texture;
        GLuint id = 0;
        uint64_t revision = 0;
    };
    std::unordered_map<const Texture*, Entry> entries_;
    GLuint white_ = 0;
};

}  // namespace av
