#pragma once
// Map aids: icons that keep facing the map camera, and a floating origin that brings the
// world back toward (0, 0, 0) when its object has drifted too far horizontally.
#include <vector>

#include "platform/scene/Component.hpp"

namespace av {

template <class T> class Schema;

class BillBoardIcones : public Component {
public:
    static void describe(Schema<BillBoardIcones>& s);

    std::vector<Ref<Transform>> icones;
    Ref<Transform> cameraMinimapa;

    void update() override { GirarIcones(); }

private:
    // Each icon's Z axis points at the camera, world up kept as up.
    void GirarIcones();
};

class FloatingOrigin : public Component {
public:
    static void describe(Schema<FloatingOrigin>& s);

    std::vector<Ref<Transform>> objects;  // shifted together; this object only if listed
    float threshold = 5.0f;              // horizontal distance from the origin that shifts

    // Every physics step: beyond the threshold, every listed object moves back by this
    // object's horizontal offset, as one world shift (WorldShift.hpp). Heights never move.
    void fixedUpdate() override;
};

}  // namespace av
