#pragma once
// The drawn parts of a car, made from its body type (CarCatalogue): the painted shell with
// its bonnet line and wheel arches, the cabin's glass and its painted roof and pillars, the
// black trim (bumpers, grille, mirrors, sills), the lamps' lenses and their glow, the hinged
// bonnet, doors and boot lid. Each part is a ModelLibrary name, made on first use, so every
// car of one body type shares its meshes.
#include <string>

#include "platform/math/Math.hpp"

namespace av {

struct CarBodyType;

namespace models {

// The body's shell, the cabin's glass and the boot lid are made to a unit size: their objects'
// MeshShape sizes (the body's, the cabin's and the lid's metres) stretch them back, so the
// sizes keep saying how big the part is.

// Places of the generated parts, so the body and the parts that hinge on it agree.
struct CarParts {
    std::string shell;       // on the body object, its centre at (0, bodyHeight, 0); unit size
    std::string trim;        // the same place
    std::string headLenses;  // the same place
    std::string tailLenses;  // the same place
    std::string cabinGlass;  // on the cabin object, at its centre; unit size
    std::string cabinFrame;  // the same place: roof and pillars, painted
    std::string bonnet;      // on a hinge at `bonnetHinge` (car space)
    Vec3 bonnetHinge{0.0f};
    // A truck's cab is drawn whole in paint (`cabinGlass`) with glass side windows
    // (`cabinFrame`), and it has no bonnet.
    bool truck = false;
};

CarParts carParts(const CarBodyType& type);
// A door's outer panel, its centre where the authored panel was.
std::string doorPanel(float height, float length);
// The boot lid as the hinge carries it: `size` with the hinge at its top front edge.
std::string bootLid(const Vec3& size);
// A lamp's glowing face, `size` across, centred.
std::string lampGlow(const Vec3& size);
// The grille's slats in a frame, `size` across, centred.
std::string grille(const Vec3& size);

// Where the visible wheels stand (tools/make_wheels.py): front and rear axle, their height.
constexpr float kFrontAxle = 1.38f, kRearAxle = -1.35f, kAxleHeight = 0.34f, kArchRadius = 0.47f;

}  // namespace models
}  // namespace av
