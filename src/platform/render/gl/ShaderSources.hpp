#pragma once
// Bodies of the renderer's shaders; GlProgram puts the preamble ("#version 330 core" or
// "#version 300 es") in front. They keep to GLSL ES 3.00.
namespace av::shaders {

// Shared by the lit and flat programs: world position, normal, uv, shadow-map position.
extern const char* const kMeshVertex;
// Fragment programs come in variants: TEXTURED defined or not, SHADOW_TAPS 0, 1 or 4.
// "Standard": base colour times main texture, "_Metallic" and smoothness ("_Glossiness"),
// lit by one sun with an optional shadow map and by the sky's and the ground's light, fogged
// towards the draw distance. A material's "_TileSize" (and "_TileHeight") lays its texture in
// metres over every face instead of the mesh's own uv.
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
