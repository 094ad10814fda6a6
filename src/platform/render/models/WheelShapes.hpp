#pragma once
// The wheels' generated meshes, named by scene files (tools/make_wheels.py writes them), all
// with the axle along x and centred on the wheel's centre:
//   "pneu:R,W"          a tyre of radius R and width W: bulged sidewalls, a grooved tread
//   "fundoAro:R,W"      the dark inside of a rim of radius R (barrel and brake disc)
//   "aro:D,R,W"         rim design D (0 ... 13) of radius R in a tyre W wide: the lip, the
//                       spokes or face of that design, the hub and its nuts, on both faces
namespace av::models {

void registerWheelShapes();

}  // namespace av::models
