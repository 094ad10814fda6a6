#pragma once
// Off-screen places the renderer draws into: the scene at the quality level's resolution and
// anti-aliasing (then stretched onto the window), and the sun's shadow map.
#include "platform/render/gl/Gl.hpp"

namespace av {

class SceneTarget {
public:
    SceneTarget() = default;
    ~SceneTarget();
    SceneTarget(const SceneTarget&) = delete;
    SceneTarget& operator=(const SceneTarget&) = delete;

    // (Re)makes the buffers when the size or sample count changed; samples are kept within
    // what the driver allows.
    void ensure(int width, int height, int samples);
    void bind() const;
    // Onto the window's framebuffer, stretched to its size.
    void present(int windowWidth, int windowHeight) const;
    int width() const { return width_; }
    int height() const { return height_; }
    int samples() const { return samples_; }

private:
    void release();
    int width_ = 0, height_ = 0, samples_ = -1;
    GLuint fbo_ = 0, color_ = 0, depth_ = 0;
    GLuint resolveFbo_ = 0, resolveColor_ = 0;  // only with anti-aliasing and a smaller size
};

class ShadowMap {
public:
    ShadowMap();
    ~ShadowMap();
    ShadowMap(const ShadowMap&) = delete;
    ShadowMap& operator=(const ShadowMap&) = delete;

    void ensure(int size);
    void bindForDrawing() const;
    GLuint texture() const { return texture_; }
    // A 1 by 1 map with nothing in it, for drawing without shadows.
    GLuint standIn() const { return standIn_; }
    int size() const { return size_; }

private:
    int size_ = 0;
    GLuint fbo_ = 0, texture_ = 0, standIn_ = 0;
};

}  // namespace av
