#include "platform/render/gl/GlTextures.hpp"

namespace av {

namespace {

void upload(GLuint id, const Image& image) {
    glBindTexture(GL_TEXTURE_2D, id);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    if (image.empty()) {
        const uint8_t white[4] = {255, 255, 255, 255};
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, white);
    } else {
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, image.width, image.height, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                     image.rgba.data());
    }
    glGenerateMipmap(GL_TEXTURE_2D);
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
