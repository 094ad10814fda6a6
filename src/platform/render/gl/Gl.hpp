#pragma once
// The GL entry points. Desktop builds draw on an OpenGL 3.3 core context; AVENIDA_GLES builds
// on OpenGL ES 3.0. The renderer keeps to what both have, so the switch is this header and
// the shader preamble.
#if defined(AVENIDA_GLES)
#include <GLES3/gl3.h>
#else
#define GL_GLEXT_PROTOTYPES 1
#include <GL/glcorearb.h>
#endif

namespace av::gl {

// The first line of every shader, chosen by the build.
#if defined(AVENIDA_GLES)
inline constexpr const char* kShaderPreamble = "#version 300 es\nprecision highp float;\nprecision highp sampler2DShadow;\n";
inline constexpr bool kEmbedded = true;
#else
inline constexpr const char* kShaderPreamble = "#version 330 core\n";
inline constexpr bool kEmbedded = false;
#endif

}  // namespace av::gl
