#pragma once
// The sound system's generated parts, centred where the plain shapes they replace were:
//   "som/caixa:W,H,D"   the enclosure, W by H by D, its edges rounded (in the finish's material)
//   "som/cone:R,L"      a speaker cone facing +y: the rubber surround's roll round a dished cone
//                       (the pump moves it along y); L the depth the cylinder it replaces had
//   "som/calota:R"      the dust cap over the cone's middle, a dome
//   "som/porta:R"       a bass port facing +y: a flared mouth round a tube into the box
namespace av::models {

void registerSpeakerShapes();

}  // namespace av::models
