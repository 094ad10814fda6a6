/*
 * Keeps an indexed triangle mesh in GPU buffers and draws it once or in many copies. The
 * constructor records the vertex layout in a vertex array, so upload only has to refill the
 * buffers and a draw only has to bind that array. Slots 0 to 2 hold the mesh's own attributes and
 * 3 to 9 those of the copies, the same numbers GlProgram binds its attribute names to.
 */
#include "platform/render/gl/GlMesh.hpp"

#include <cstddef>

namespace av {

GlMesh::GlMesh() {
    glGenVertexArrays(1, &vao_);
    glGenBuffers(1, &vbo_);
    glGenBuffers(1, &ibo_);
    glBindVertexArray(vao_);
    glBindBuffer(GL_ARRAY_BUFFER, vbo_);
    // The vertex array remembers this binding, which is why upload can fill the index buffer after
    // binding just the array.
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, ibo_);
    const auto stride = static_cast<GLsizei>(sizeof(MeshVertex));
    glEnableVertexAttribArray(0);
    // The pointer call captures the buffer bound to GL_ARRAY_BUFFER at this moment, so vbo_ has to
    // be bound first.
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(MeshVertex, position)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(MeshVertex, normal)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(MeshVertex, uv)));
    glBindVertexArray(0);
}

GlMesh::~GlMesh() {
    glDeleteBuffers(1, &ibo_);
    glDeleteBuffers(1, &vbo_);
    glDeleteVertexArrays(1, &vao_);
}

// Empty data is allowed: the index count becomes 0 and both draw methods then return early.
void GlMesh::upload(const MeshData& data, bool often) {
    const GLenum usage = often ? GL_DYNAMIC_DRAW : GL_STATIC_DRAW;
    glBindVertexArray(vao_);
    glBindBuffer(GL_ARRAY_BUFFER, vbo_);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(data.vertices.size() * sizeof(MeshVertex)),
                 data.vertices.empty() ? nullptr : data.vertices.data(), usage);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(data.indices.size() * sizeof(uint32_t)),
                 data.indices.empty() ? nullptr : data.indices.data(), usage);
    glBindVertexArray(0);
    count_ = static_cast<GLsizei>(data.indices.size());
    radius_ = data.boundingRadius();
    halfExtent_ = Vec3(0.0f);
    // Measured from the origin, not from the middle: vertices at x = -3 and x = 2 give 3.
    for (const MeshVertex& v : data.vertices) halfExtent_ = glm::max(halfExtent_, glm::abs(v.position));
}

void GlMesh::drawInstanced(GLuint instances, size_t first, GLsizei count) const {
    if (count_ == 0 || count == 0) return;
    glBindVertexArray(vao_);
    glBindBuffer(GL_ARRAY_BUFFER, instances);
    // No base instance in ES 3.0: the attributes point at the first copy instead.
    const auto stride = static_cast<GLsizei>(sizeof(MeshInstance));
    const size_t base = first * sizeof(MeshInstance);
    // A matrix attribute takes one slot per column: the model matrix fills 3 to 6, the normal
    // matrix 7 to 9. A divisor of 1 moves them on once per copy instead of once per vertex.
    for (GLuint column = 0; column < 4; ++column) {
        const GLuint slot = 3 + column;
        glEnableVertexAttribArray(slot);
        glVertexAttribPointer(slot, 4, GL_FLOAT, GL_FALSE, stride,
                              reinterpret_cast<void*>(base + offsetof(MeshInstance, model) + column * sizeof(Vec4)));
        glVertexAttribDivisor(slot, 1);
    }
    for (GLuint column = 0; column < 3; ++column) {
        const GLuint slot = 7 + column;
        glEnableVertexAttribArray(slot);
        glVertexAttribPointer(slot, 3, GL_FLOAT, GL_FALSE, stride,
                              reinterpret_cast<void*>(base + offsetof(MeshInstance, normal) + column * sizeof(Vec3)));
        glVertexAttribDivisor(slot, 1);
    }
    glDrawElementsInstanced(GL_TRIANGLES, count_, GL_UNSIGNED_INT, nullptr, count);
}

void GlMesh::draw() const {
    if (count_ == 0) return;
    glBindVertexArray(vao_);
    glDrawElements(GL_TRIANGLES, count_, GL_UNSIGNED_INT, nullptr);
}

}  // namespace av
