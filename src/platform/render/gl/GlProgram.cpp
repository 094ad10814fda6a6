/*
 * Compiles and links a pair of shader bodies into a GL program and remembers where its uniforms
 * are. A successful build comes first, then use(), then the setters, since glUniform calls act on
 * the program in use. A failed build leaves the id at 0 and its reason in the error text.
 */
#include "platform/render/gl/GlProgram.hpp"

#include <algorithm>
#include <vector>

namespace av {

namespace {

GLuint compile(GLenum kind, const char* body, const std::string& defines, std::string& error) {
    const GLuint shader = glCreateShader(kind);
    // GLSL wants #version ahead of everything but comments and blanks, so the preamble leads, and
    // the defines precede the body that tests them.
    const char* parts[] = {gl::kShaderPreamble, defines.c_str(), body};
    glShaderSource(shader, 3, parts, nullptr);
    glCompileShader(shader);
    GLint ok = GL_FALSE;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (ok) return shader;
    GLint length = 0;
    glGetShaderiv(shader, GL_INFO_LOG_LENGTH, &length);
    // At least one zeroed character, so a driver without a log still yields a terminated, empty
    // string.
    std::vector<char> log(static_cast<size_t>(std::max(length, 1)));
    glGetShaderInfoLog(shader, length, nullptr, log.data());
    error = std::string(kind == GL_VERTEX_SHADER ? "vertex" : "fragment") + " shader: " + log.data();
    glDeleteShader(shader);
    return 0;
}

}  // namespace

GlProgram::~GlProgram() {
    if (id_) glDeleteProgram(id_);
}

bool GlProgram::build(const std::string& name, const char* vertexBody, const char* fragmentBody, std::string& error,
                      const std::string& defines) {
    const GLuint vs = compile(GL_VERTEX_SHADER, vertexBody, defines, error);
    if (!vs) {
        error = name + ", " + error;
        return false;
    }
    const GLuint fs = compile(GL_FRAGMENT_SHADER, fragmentBody, defines, error);
    if (!fs) {
        glDeleteShader(vs);
        error = name + ", " + error;
        return false;
    }
    id_ = glCreateProgram();
    glAttachShader(id_, vs);
    glAttachShader(id_, fs);
    // The same attribute slots in every program, so one vertex layout serves them all.
    glBindAttribLocation(id_, 0, "aPosition");
    // Slot bindings take effect at link time, so they have to precede glLinkProgram. aModel spans
    // 3 to 6, which makes 7 the next free slot.
    glBindAttribLocation(id_, 1, "aNormal");
    glBindAttribLocation(id_, 2, "aUv");
    glBindAttribLocation(id_, 3, "aModel");
    glBindAttribLocation(id_, 7, "aNormalMatrix");
    glLinkProgram(id_);
    // An attached shader is merely marked here; GL frees it together with the program.
    glDeleteShader(vs);
    glDeleteShader(fs);
    GLint ok = GL_FALSE;
    glGetProgramiv(id_, GL_LINK_STATUS, &ok);
    if (ok) return true;
    GLint length = 0;
    glGetProgramiv(id_, GL_INFO_LOG_LENGTH, &length);
    std::vector<char> log(static_cast<size_t>(std::max(length, 1)));
    glGetProgramInfoLog(id_, length, nullptr, log.data());
    error = name + ", link: " + log.data();
    glDeleteProgram(id_);
    id_ = 0;
    return false;
}

GLint GlProgram::location(const char* uniform) {
    auto it = locations_.find(std::string_view(uniform));
    if (it != locations_.end()) return it->second;
    const GLint where = glGetUniformLocation(id_, uniform);
    // A missing uniform's -1 is stored too, so the driver is asked once per name. GL ignores a set
    // to location -1.
    locations_.emplace(uniform, where);
    return where;
}

}  // namespace av
