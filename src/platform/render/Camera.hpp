#pragma once
// A camera: what it sees, where on the screen it draws, and in which order.
//   {"type": "Camera", "fieldOfView": 60, "farClipPlane": 800}
//   {"type": "Camera", "orthographic": true, "orthographicSize": 60,
//    "rect": [0.72, 0.66, 0.26, 0.32], "cullingMask": 1025, "depth": 1, "clearFlags": "color"}
// It looks along its object's +Z with +Y up. `rect` is x, y, width and height as fractions of
// the screen from its bottom-left corner. `cullingMask` has bit n set for each object layer n
// it draws (-1: all of them). Cameras draw in increasing `depth`, equal depths in scene order,
// so a map camera with a higher depth draws over the driving camera in its corner.
// Data and maths only: nothing here talks to GL, and headless runs never use the matrices.
#include <optional>

#include "platform/math/Math.hpp"
#include "platform/schema/FieldCodec.hpp"
#include "platform/scene/Component.hpp"

namespace av {

template <class T> class Schema;

// What a camera does to its rectangle before drawing: fill it with its background colour,
// the same with a sky drawn behind what it sees (the background colour at the horizon, deeper
// overhead, and the sun), only forget the depth of what was drawn before (to draw over it), or
// nothing.
enum class CameraClear { Color, Skybox, Depth, Nothing };

template <>
struct FieldCodec<CameraClear> {
    static std::string name() { return "\"color\", \"skybox\", \"depth\" or \"nothing\""; }
    static void read(const Json& j, CameraClear& v, ReadContext& ctx);
    static Json write(const CameraClear& v);
};

// A rectangle of pixels, x and y from the bottom-left corner as GL counts them.
struct PixelRect {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
    bool empty() const { return width <= 0 || height <= 0; }
};

class Camera : public Component {
public:
    static void describe(Schema<Camera>& s);

    bool orthographic = false;
    float fieldOfView = 60.0f;      // vertical, degrees
    float orthographicSize = 5.0f;  // half the height seen, world units
    float nearClipPlane = 0.3f;
    float farClipPlane = 1000.0f;
    Vec4 rect{0.0f, 0.0f, 1.0f, 1.0f};
    int cullingMask = -1;
    float depth = 0.0f;
    CameraClear clearFlags = CameraClear::Color;
    Vec4 backgroundColor{0.55f, 0.72f, 0.90f, 1.0f};

    bool drawsLayer(int layer) const;
    // The camera's rectangle in a target of width by height pixels, kept inside it.
    PixelRect pixelRect(int width, int height) const;
    // World to GL eye space (looking down -Z): the engine's left-handed space mirrored in z.
    Mat4 viewMatrix() const;
    // GL clip space for a rectangle of that aspect, with the far plane brought in to
    // farLimit when that is nearer (the quality level's draw distance).
    Mat4 projectionMatrix(float aspect, float farLimit = 1e30f) const;
    // A world point on a screen of width by height pixels: x, y from the top-left corner and
    // z the distance in front of the camera. None when the point is behind the camera or
    // outside the camera's rectangle.
    std::optional<Vec3> worldToScreen(const Vec3& world, int width, int height) const;
    // Pixels per world unit at a distance in front of the camera, for a rectangle this tall.
    float pixelsPerUnit(float distance, int rectHeight) const;
};

}  // namespace av
