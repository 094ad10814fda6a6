/*
 * Holds the GLSL for meshes, sky, shadow map and text. The mesh vertex program feeds either the
 * standard or the unlit fragment program, and both halves must be compiled with the same defines,
 * or their inputs and outputs will not match. The texts have no #version line, so that and the
 * defines must be put in front. Standard shading squares colours to make them linear, adds up
 * light and fog, and takes the square root at the end; the sky also ends with a square root, while
 * unlit and text colours are written unconverted.
 */
#include "platform/render/gl/ShaderSources.hpp"

#include <string>

namespace av::shaders {

// The light of the sun, the sky and the ground off a surface, shared by the per-pixel and the
// per-vertex programs: what a texture scales (diffuse) apart from what it does not (the sun's
// highlight and the sky seen in the surface, which make metallic paint read as metal).
const std::string kLight = R"(
uniform vec4 uColor;
uniform float uMetallic;
uniform float uSmoothness;
uniform float uShininess;     // from the smoothness: exp2(10 smoothness + 1)
uniform vec3 uSunDirection;   // towards the sun, unit length
uniform vec3 uSunColor;
uniform vec3 uSkyAmbient;     // light from the sky above, and bounced off the ground below
uniform vec3 uGroundAmbient;
uniform vec3 uSky;

vec3 toLinear(vec3 c) { return c * c; }

// n and v (towards the eye) of unit length; sun: how much of the sun reaches the point.
void light(vec3 base, vec3 n, vec3 v, float sun, out vec3 diffuse, out vec3 added) {
    vec3 l = uSunDirection;
    float lambert = max(dot(n, l), 0.0) * sun;
    // Schlick's stand-in for pow(n.h, shininess): no exp2 or log2.
    float shininess = uShininess;
    float nh = max(dot(n, normalize(l + v)), 0.0);
    float highlight = nh / (shininess - shininess * nh + nh) * (shininess + 8.0) / 25.0;
    vec3 f0 = mix(vec3(0.04), base, uMetallic);
    float grazing = 1.0 - max(dot(n, v), 0.0);
    float grazing2 = grazing * grazing;
    vec3 fresnel = f0 + (1.0 - f0) * (grazing2 * grazing2 * grazing) * uSmoothness;
    vec3 r = reflect(-v, n);
    vec3 ambient = mix(uGroundAmbient, uSkyAmbient, n.y * 0.5 + 0.5);
    vec3 seen = mix(uGroundAmbient * 0.5, uSky, clamp(r.y * 0.5 + 0.5, 0.0, 1.0));
    diffuse = (1.0 - uMetallic) * (ambient + uSunColor * lambert);
    added = f0 * highlight * uSunColor * lambert + seen * fresnel * mix(0.25, 1.0, uMetallic);
}
)";

// Variants are compiled with LIT, TEXTURED, VERTEX_LIGHTING and SHADOW_TAPS (0, 1 or 4)
// defined or not: llvmpipe runs both sides of a branch and interpolates every output for
// every pixel, so what a draw does not need must not be in its programs at all.
const std::string kMeshVertexText = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUv;
layout(location = 3) in mat4 aModel;         // per copy
layout(location = 7) in mat3 aNormalMatrix;  // per copy
uniform mat4 uViewProjection;
#ifdef TEXTURED
uniform vec2 uTile;           // metres a texture repeat spans across and up; 0: the mesh's own uv
out vec2 vUv;
#endif
#ifdef LIT
uniform vec3 uCamera;
out vec3 vFromEye;
#ifdef VERTEX_LIGHTING
uniform float uTwoSided;      // 1: both faces drawn, each lit on its own side
out vec3 vDiffuse;
out vec3 vAdded;
#if SHADOW_TAPS > 0
out vec3 vSunDiffuse;         // the sun's share of both, for the shadow map to take away
out vec3 vSunAdded;
#endif
)" + kLight + R"(
#else
out vec3 vNormal;
#endif
#if SHADOW_TAPS > 0
uniform mat4 uShadowMatrix;
uniform float uShadowOffset;  // along the normal, against shadow acne
out vec4 vShadow;
#endif
#endif
void main() {
    vec4 world = aModel * vec4(aPosition, 1.0);
#ifdef TEXTURED
    vUv = aUv;
    if (uTile.x > 0.0) {
        // Each face in metres of the stretched unit shape, from its corner: a facade's windows
        // keep their size whatever the building's, and start at its edge and its foot.
        vec3 scale = vec3(length(aModel[0].xyz), length(aModel[1].xyz), length(aModel[2].xyz));
        vec3 p = (aPosition + 0.5) * scale;
        vec3 a = abs(aNormal);
        if (a.y >= a.x && a.y >= a.z) vUv = p.xz / uTile.x;
        else if (a.x >= a.z) vUv = p.zy / uTile;
        else vUv = p.xy / uTile;
    }
#endif
#ifdef LIT
    vFromEye = world.xyz - uCamera;
    vec3 n = normalize(aNormalMatrix * aNormal);
#ifdef VERTEX_LIGHTING
    vec3 v = -vFromEye / max(length(vFromEye), 1e-4);
    if (uTwoSided > 0.5 && dot(n, v) < 0.0) n = -n;
#if SHADOW_TAPS > 0
    vec3 litDiffuse, litAdded;
    light(toLinear(uColor.rgb), n, v, 0.0, vDiffuse, vAdded);
    light(toLinear(uColor.rgb), n, v, 1.0, litDiffuse, litAdded);
    vSunDiffuse = litDiffuse - vDiffuse;
    vSunAdded = litAdded - vAdded;
#else
    light(toLinear(uColor.rgb), n, v, 1.0, vDiffuse, vAdded);
#endif
#else
    vNormal = n;
#endif
#if SHADOW_TAPS > 0
    vShadow = uShadowMatrix * vec4(world.xyz + n * uShadowOffset, 1.0);
#endif
#endif
    gl_Position = uViewProjection * world;
}
)";
// Points into the string above, which is constant and lives as long as the program. Objects in one
// source file are initialised from top to bottom, so this must stay below its text; initialisers
// in other source files must not rely on it being set yet.
const char* const kMeshVertex = kMeshVertexText.c_str();

// Fog over the far part of the draw distance, towards the horizon's colour.
const std::string kFog = R"(
uniform vec3 uFogColor;
uniform vec2 uFog;            // start and end distance
vec3 fogged(vec3 color, float eyeDistance) {
    float fog = clamp((eyeDistance - uFog.x) / max(uFog.y - uFog.x, 0.001), 0.0, 1.0);
    return mix(color, uFogColor * uFogColor, fog);
}
)";

// Needs LIT, since the mesh vertex program writes vFromEye only then. With per-vertex light and
// shadows, the vertex program runs light() with sun 0 and sun 1 and passes on the difference; here
// that share is scaled by the visible sun, so one lit tap of four adds 0.25 of it. Points outside
// the shadow map count as sunlit. kLight goes only into the per-pixel branch, because the other
// declares uColor and toLinear itself. Fog is mixed in before the square root: from 100 to 300, a
// distance of 200 is half fog.
const std::string kStandardFragmentText = R"(
#ifdef TEXTURED
in vec2 vUv;
uniform sampler2D uMainTex;
#endif
in vec3 vFromEye;
out vec4 fragColor;
)" + kFog + R"(
#if SHADOW_TAPS > 0
in vec4 vShadow;
uniform float uShadowTexel;
uniform sampler2DShadow uShadowMap;
#endif

float sunVisible() {
#if SHADOW_TAPS == 0
    return 1.0;
#else
    vec3 p = vShadow.xyz / vShadow.w;
    if (p.x <= 0.0 || p.x >= 1.0 || p.y <= 0.0 || p.y >= 1.0 || p.z >= 1.0) return 1.0;
#if SHADOW_TAPS == 1
    return texture(uShadowMap, p);
#else
    float t = uShadowTexel * 0.75;
    return 0.25 * (texture(uShadowMap, p + vec3(-t, -t, 0.0)) + texture(uShadowMap, p + vec3(t, -t, 0.0)) +
                   texture(uShadowMap, p + vec3(-t, t, 0.0)) + texture(uShadowMap, p + vec3(t, t, 0.0)));
#endif
#endif
}

#ifdef VERTEX_LIGHTING
in vec3 vDiffuse;
in vec3 vAdded;
#if SHADOW_TAPS > 0
in vec3 vSunDiffuse;
in vec3 vSunAdded;
#endif
uniform vec4 uColor;
vec3 toLinear(vec3 c) { return c * c; }
#else
in vec3 vNormal;
)" + kLight + R"(
#endif

void main() {
#ifdef TEXTURED
    vec4 tex = texture(uMainTex, vUv);
#else
    vec4 tex = vec4(1.0);  // most materials have none: no filtered fetch of a white texel
#endif
    vec3 base = toLinear(uColor.rgb) * toLinear(tex.rgb);
    float eyeDistance = length(vFromEye);
#ifdef VERTEX_LIGHTING
#if SHADOW_TAPS > 0
    float sun = sunVisible();
    vec3 color = base * (vDiffuse + vSunDiffuse * sun) + vAdded + vSunAdded * sun;
#else
    vec3 color = base * vDiffuse + vAdded;
#endif
#else
    vec3 n = normalize(gl_FrontFacing ? vNormal : -vNormal);
    vec3 v = -vFromEye / max(eyeDistance, 1e-4);
    vec3 diffuse, added;
    light(base, n, v, sunVisible(), diffuse, added);
    vec3 color = base * diffuse + added;
#endif
    fragColor = vec4(sqrt(max(fogged(color, eyeDistance), vec3(0.0))), uColor.a * tex.a);
}
)";
// Must stay below its text for the same reason as kMeshVertex.
const char* const kStandardFragment = kStandardFragmentText.c_str();


// Pairs with the mesh vertex program built without LIT. Colour and texture are multiplied and
// written as they are, with no light, fog or conversion to linear.
const char* const kUnlitFragment = R"(
out vec4 fragColor;
uniform vec4 uColor;
#ifdef TEXTURED
in vec2 vUv;
uniform sampler2D uMainTex;
#endif
void main() {
#ifdef TEXTURED
    fragColor = uColor * texture(uMainTex, vUv);
#else
    fragColor = uColor;
#endif
}
)";

// Needs no vertex attributes, just a draw of three vertices: gl_VertexID 0, 1 and 2 give the
// corners (-1, -1), (3, -1) and (-1, 3), a triangle that covers the whole viewport. Depth comes
// out as exactly 1.0, so the depth test must let equal values pass where the buffer was cleared to
// 1. The direction is left unnormalised so that it blends correctly across the triangle.
const char* const kSkyVertex = R"(
uniform mat4 uInverseViewProjection;
uniform vec3 uCamera;
out vec3 vDirection;
void main() {
    // One triangle over the whole rectangle, at the far plane: only where nothing was drawn.
    vec2 corner = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2)) * 2.0 - 1.0;
    // The far plane is flat, so the way from the eye to it is worked out at the corners and
    // blended in between, not unprojected at every pixel.
    vec4 far = uInverseViewProjection * vec4(corner, 1.0, 1.0);
    vDirection = far.xyz / far.w - uCamera;
    gl_Position = vec4(corner, 1.0, 1.0);
}
)";

// The square root makes the horizon's colour give way quickly: at dir.y = 0.25 the mix is already
// half zenith. Below the horizon it darkens to 85 % by dir.y = -0.25. Repeated squaring takes
// toSun to the 16th power, and glow * glow to the 32nd, for a wide and a narrow halo without pow.
// The sun's disc fades in between about 2.1 and 1.4 degrees from its centre. uHorizon is taken as
// linear, whereas kFog squares uFogColor itself, so the two uniforms need different values to meet
// without a seam.
const char* const kSkyFragment = R"(
in vec3 vDirection;
out vec4 fragColor;
uniform vec3 uHorizon;        // linear colours
uniform vec3 uZenith;
uniform vec3 uSunDirection;
uniform vec3 uSunColor;
void main() {
    vec3 dir = normalize(vDirection);
    float up = clamp(dir.y, 0.0, 1.0);
    vec3 color = mix(uHorizon, uZenith, sqrt(up));
    if (dir.y < 0.0) color = uHorizon * mix(1.0, 0.85, clamp(-dir.y * 4.0, 0.0, 1.0));
    float toSun = max(dot(dir, uSunDirection), 0.0);
    float glow = toSun * toSun;
    glow *= glow;
    glow *= glow;
    glow *= glow;
    color += uSunColor * (0.25 * glow * glow + 0.15 * glow + 3.0 * smoothstep(0.9993, 0.9997, toSun));
    fragColor = vec4(sqrt(color), 1.0);
}
)";

// Uses the same attribute locations as the mesh program for position and model matrix, so the same
// vertex arrays can be drawn into the shadow map. The matrix fills locations 3 to 6.
const char* const kShadowVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 3) in mat4 aModel;
uniform mat4 uViewProjection;
void main() {
    gl_Position = uViewProjection * aModel * vec4(aPosition, 1.0);
}
)";

// The colour goes nowhere, as ShadowMap turns its framebuffer's draw buffer off; only the depth
// written by the rasteriser matters.
const char* const kShadowFragment = R"(
out vec4 fragColor;
void main() {
    fragColor = vec4(1.0);
}
)";

// There is no model matrix, so positions must already be in the space uViewProjection starts from.
// Location 1 is a four-part colour here, not a normal, so text needs a vertex layout different
// from the meshes'.
const char* const kTextVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec4 aColor;
layout(location = 2) in vec2 aUv;
uniform mat4 uViewProjection;
out vec2 vUv;
out vec4 vColor;
void main() {
    vUv = aUv;
    vColor = aColor;
    gl_Position = uViewProjection * vec4(aPosition, 1.0);
}
)";

// Only the atlas's red channel is read, and it scales alpha while the colour stays whole, so
// blending must be on for the glyph shapes to show.
const char* const kTextFragment = R"(
in vec2 vUv;
in vec4 vColor;
out vec4 fragColor;
uniform sampler2D uAtlas;
void main() {
    fragColor = vec4(vColor.rgb, vColor.a * texture(uAtlas, vUv).r);
}
)";

}  // namespace av::shaders
