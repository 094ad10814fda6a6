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
// Where a door `length` long hinges (car z): a little ahead of the windscreen's foot, clear of
// the wheel arches.
float doorHinge(const CarBodyType& type, float length);

// A door's sliding pane and the rail it slides on. The rail stands on the body's top at the
// cabin's side (`railX`, car space) and the door's hinge, turned as the scenes turn it (its z up,
// its y back) and stretched up by `stretch` so the slider's travel takes the pane from closed
// under the roof (at `up`) to down in the door.
struct DoorWindow {
    float side;       // -1 left, 1 right
    float hinge;      // the door's hinge, car z
    float length;     // the door's length
    float up;         // the pane's slide position when closed
    float travel;     // from closed to open
    float railX = 0.0f, stretch = 1.0f;
};
// Fills in railX and stretch; the pane's mesh, in its own place on the rail.
std::string doorWindow(const CarBodyType& type, DoorWindow& window);
// The boot lid as the hinge carries it: `size` with the hinge at its top front edge.
std::string bootLid(const Vec3& size);
// A three-box body's deck lid, centred, `size` made to unit size: nearly flat, rounded down
// at the tail, its front leaning forward by `slope` under the rear window to the hinge.
std::string deckLid(const Vec3& size, float slope);
// A lamp's glowing face, `size` across, centred.
std::string lampGlow(const Vec3& size);
// The grille's slats in a frame, `size` across, centred.
std::string grille(const Vec3& size);

// Where the visible wheels stand (tools/make_wheels.py): front and rear axle, their height.
constexpr float kFrontAxle = 1.38f, kRearAxle = -1.35f, kAxleHeight = 0.34f, kArchRadius = 0.47f;

}  // namespace models
}  // namespace av
