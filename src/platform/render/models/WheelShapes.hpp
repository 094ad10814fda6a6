#pragma once
// The wheels' generated meshes, named by scene files (tools/make_wheels.py writes them), all
// with the axle along x and centred on the wheel's centre, the face on show towards +x (the
// wheels of a car's left side are turned round):
//   "pneu:R,W"          a tyre of radius R and width W: sidewalls, chamfered shoulders, the tread
//   "fundoAro:R,W"      the dark inside of a rim of radius R (the brake disc behind the spokes
//                       and the wheel's back towards the car)
//   "aro:D,R,W"         rim design D (0 ... 13) of radius R in a tyre W wide: the lip, the
//                       spokes or face of that design, the hub and its nuts, on the +x face
namespace av::models {

void registerWheelShapes();

}  // namespace av::models
