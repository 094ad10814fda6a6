#pragma once
// People's generated parts, rounded, centred where the plain shapes they replace were and as
// big, so a scene swaps a box or a cylinder for one without moving it:
//   "pessoa/cabeca:R"        a head of radius R: skull, jaw, nose and ears (the eyes are their own)
//   "pessoa/olho:R"          an eye of radius R, only its front half, looking along +z
//   "pessoa/cabelo:R"        hair over a head of radius R, from the brow round the back
//   "pessoa/tronco:W,H,D"    a torso W wide, H tall and D deep: shoulders, chest, waist
//   "pessoa/quadril:W,H,D"   hips and seat, the shorts' shape
//   "pessoa/membro:R,L"      an arm or a leg L long along y, R thick, tapering, rounded ends
//   "pessoa/sapato:W,H,L"    a shoe
// The clothes' textures wrap round the turned parts: u around, v from the top down.
namespace av::models {

void registerPersonShapes();

}  // namespace av::models
