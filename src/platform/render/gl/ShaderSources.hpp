#pragma once
// Bodies of the renderer's shaders; GlProgram puts the preamble ("#version 330 core" or
// "#version 300 es") in front. They keep to GLSL ES 3.00.
namespace av::shaders {

// Shared by the lit and flat programs; each variant hands on only what its fragment program
// reads (uv when TEXTURED, the way from the eye and the normal or the light when LIT, the
// shadow-map position when SHADOW_TAPS is above 0).
extern const char* const kMeshVertex;
// Programs come in variants: LIT, TEXTURED and VERTEX_LIGHTING defined or not, SHADOW_TAPS 0,
// 1 or 4 (the renderer picks them per quality level).
// "Standard": base colour times main texture, "_Metallic" and smoothness ("_Glossiness"),
// lit by one sun with an optional shadow map and by the sky's and the ground's light (at each
// pixel, or at each corner with VERTEX_LIGHTING), fogged towards the draw distance. A
// material's "_TileSize" (and "_TileHeight") lays its texture in metres over every face
// instead of the mesh's own uv.
extern const char* const kStandardFragment;
// "Unlit": colour times main texture, for icons, lines and markers.
extern const char* const kUnlitFragment;
// The sky behind everything: a gradient from the horizon up, and the sun with its glow.
extern const char* const kSkyVertex;
extern const char* const kSkyFragment;
// Depth only, seen from the sun.
extern const char* const kShadowVertex;
extern const char* const kShadowFragment;
// 3D text: glyph quads placed on the CPU, coloured per vertex, coverage from the atlas's red.
extern const char* const kTextVertex;
extern const char* const kTextFragment;

}  // namespace av::shaders
