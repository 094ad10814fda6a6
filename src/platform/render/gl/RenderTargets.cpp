/*
 * Owns the framebuffers for the scene and the shadow map. For the scene, ensure must come before
 * bind, and present then copies the picture to the window, through a single-sample buffer when
 * anti-aliased. Both classes rebuild storage only when their settings change, so ensure can be
 * called every frame. A GL context must be current for their work, including destruction.
 */
#include "platform/render/gl/RenderTargets.hpp"

#include <algorithm>

namespace av {

SceneTarget::~SceneTarget() { release(); }

// Names are zeroed so that a second call, or the destructor after it, deletes nothing twice.
void SceneTarget::release() {
    if (fbo_) glDeleteFramebuffers(1, &fbo_);
    if (resolveFbo_) glDeleteFramebuffers(1, &resolveFbo_);
    GLuint buffers[] = {color_, depth_, resolveColor_};
    for (GLuint b : buffers)
        if (b) glDeleteRenderbuffers(1, &b);
    fbo_ = color_ = depth_ = resolveFbo_ = resolveColor_ = 0;
}

void SceneTarget::ensure(int width, int height, int samples) {
    GLint maxSamples = 0;
    glGetIntegerv(GL_MAX_SAMPLES, &maxSamples);
    // Clamped before the comparison below, so asking for 8 samples where 4 is the limit stores 4
    // and does not rebuild on each call.
    samples = std::clamp(samples, 0, static_cast<int>(maxSamples));
    width = std::max(width, 1);
    height = std::max(height, 1);
    // samples_ starts at -1, which no clamped value equals, so the first call builds. Returning
    // here leaves the current binding alone; a rebuild ends with the window's framebuffer bound.
    if (width == width_ && height == height_ && samples == samples_) return;
    release();
    width_ = width;
    height_ = height;
    samples_ = samples;
    glGenFramebuffers(1, &fbo_);
    glBindFramebuffer(GL_FRAMEBUFFER, fbo_);
    glGenRenderbuffers(1, &color_);
    glBindRenderbuffer(GL_RENDERBUFFER, color_);
    // Zero samples gives ordinary single-sample storage. Colour and depth must have the same count
    // or the framebuffer is incomplete.
    glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples, GL_RGBA8, width, height);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, color_);
    glGenRenderbuffers(1, &depth_);
    glBindRenderbuffer(GL_RENDERBUFFER, depth_);
    glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples, GL_DEPTH24_STENCIL8, width, height);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER, depth_);
    if (samples > 0) {
        // Anti-aliased samples are resolved at their own size, then stretched.
        glGenFramebuffers(1, &resolveFbo_);
        glBindFramebuffer(GL_FRAMEBUFFER, resolveFbo_);
        glGenRenderbuffers(1, &resolveColor_);
        glBindRenderbuffer(GL_RENDERBUFFER, resolveColor_);
        glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, width, height);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, resolveColor_);
    }
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

void SceneTarget::bind() const { glBindFramebuffer(GL_FRAMEBUFFER, fbo_); }

// Leaves the window's framebuffer bound for both reading and drawing.
void SceneTarget::present(int windowWidth, int windowHeight) const {
    GLuint source = fbo_;
    if (resolveFbo_) {
        glBindFramebuffer(GL_READ_FRAMEBUFFER, fbo_);
        glBindFramebuffer(GL_DRAW_FRAMEBUFFER, resolveFbo_);
        // GL does not allow a multisampled blit to change size, so this step keeps source and
        // target rectangles equal.
        glBlitFramebuffer(0, 0, width_, height_, 0, 0, width_, height_, GL_COLOR_BUFFER_BIT, GL_NEAREST);
        source = resolveFbo_;
    }
    glBindFramebuffer(GL_READ_FRAMEBUFFER, source);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
    // Equal sizes copy pixel for pixel; only a stretch needs blending.
    const GLenum filter = (width_ == windowWidth && height_ == windowHeight) ? GL_NEAREST : GL_LINEAR;
    glBlitFramebuffer(0, 0, width_, height_, 0, 0, windowWidth, windowHeight, GL_COLOR_BUFFER_BIT, filter);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

namespace {

void depthTexture(GLuint id, int size, const void* pixels) {
    glBindTexture(GL_TEXTURE_2D, id);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT24, size, size, 0, GL_DEPTH_COMPONENT, GL_UNSIGNED_INT, pixels);
    // A filter without mipmaps is needed, since only level 0 exists.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    // Makes lookups return the result of comparing a depth with the stored one, as sampler2DShadow
    // requires.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
}

}  // namespace

ShadowMap::ShadowMap() {
    glGenFramebuffers(1, &fbo_);
    glGenTextures(1, &texture_);
    glGenTextures(1, &standIn_);
    // Bound when shadows are off: a shadow sampler must still see a depth map.
    const GLuint farthest = 0xffffffffu;
    // All bits set reads as depth 1.0, so every reference depth up to 1 passes the comparison and
    // counts as lit.
    depthTexture(standIn_, 1, &farthest);
}

ShadowMap::~ShadowMap() {
    glDeleteTextures(1, &standIn_);
    glDeleteTextures(1, &texture_);
    glDeleteFramebuffers(1, &fbo_);
}

void ShadowMap::ensure(int size) {
    size = std::max(size, 1);
    // size_ starts at 0 and size is at least 1, so the first call allocates.
    if (size == size_) return;
    size_ = size;
    depthTexture(texture_, size, nullptr);
    glBindFramebuffer(GL_FRAMEBUFFER, fbo_);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, texture_, 0);
    // The framebuffer has depth only, so colour drawing and reading are switched off for it.
    const GLenum none = GL_NONE;
    glDrawBuffers(1, &none);
    glReadBuffer(GL_NONE);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

// Sets the viewport too, so the caller must set its own again before drawing elsewhere.
void ShadowMap::bindForDrawing() const {
    glBindFramebuffer(GL_FRAMEBUFFER, fbo_);
    glViewport(0, 0, size_, size_);
}

}  // namespace av

