#pragma once
// A linked GL program from vertex and fragment bodies, with the preamble the build chose
// put in front of both, and its uniforms looked up by name once.
#include <map>
#include <string>

#include "platform/math/Math.hpp"
#include "platform/render/gl/Gl.hpp"

namespace av {

class GlProgram {
public:
    GlProgram() = default;
    ~GlProgram();
    GlProgram(const GlProgram&) = delete;
    GlProgram& operator=(const GlProgram&) = delete;

    // False with the driver's log in `error`.
    // `defines` ("#define TEXTURED\n") goes after the preamble, before both bodies.
    bool build(const std::string& name, const char* vertexBody, const char* fragmentBody, std::string& error,
               const std::string& defines = "");
    void use() const { glUseProgram(id_); }
    GLuint id() const { return id_; }

    // -1 when the program has no such uniform (the driver may drop unused ones).
    GLint location(const char* uniform);
    void set(const char* uniform, float v) { glUniform1f(location(uniform), v); }
    void set(const char* uniform, int v) { glUniform1i(location(uniform), v); }
    void set(const char* uniform, const Vec2& v) { glUniform2f(location(uniform), v.x, v.y); }
    void set(const char* uniform, const Vec3& v) { glUniform3f(location(uniform), v.x, v.y, v.z); }
    void set(const char* uniform, const Vec4& v) { glUniform4f(location(uniform), v.x, v.y, v.z, v.w); }
    void set(const char* uniform, const Mat4& m) { glUniformMatrix4fv(location(uniform), 1, GL_FALSE, &m[0][0]); }
    void set(const char* uniform, const glm::mat3& m) { glUniformMatrix3fv(location(uniform), 1, GL_FALSE, &m[0][0]); }

private:
    GLuint id_ = 0;
    std::map<std::string, GLint, std::less<>> locations_;
};

}  // namespace av
