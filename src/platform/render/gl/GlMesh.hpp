#pragma once
// A mesh on the GPU: one vertex array with position, normal and uv, and 32-bit indices.
#include "platform/render/gl/Gl.hpp"
#include "platform/render/gl/MeshData.hpp"

namespace av {

// One drawn copy of a mesh: where it is (model matrix) and how its normals turn.
struct MeshInstance {
    Mat4 model{1.0f};
    glm::mat3 normal{1.0f};
};

class GlMesh {
public:
    GlMesh();
    ~GlMesh();
    GlMesh(const GlMesh&) = delete;
    GlMesh& operator=(const GlMesh&) = delete;

    // Replaces what the mesh holds; `often` hints that it will change again soon (ribbons).
    void upload(const MeshData& data, bool often = false);
    void draw() const;
    // `count` copies, their placements read from `instances` (MeshInstance records) from `first` on.
    void drawInstanced(GLuint instances, size_t first, GLsizei count) const;
    GLsizei indexCount() const { return count_; }
    float boundingRadius() const { return radius_; }
    // The largest distance of a vertex from the local origin along each axis.
    const Vec3& halfExtent() const { return halfExtent_; }

private:
    GLuint vao_ = 0, vbo_ = 0, ibo_ = 0;
    GLsizei count_ = 0;
    float radius_ = 0.0f;
    Vec3 halfExtent_{0.0f};
};

}  // namespace av
