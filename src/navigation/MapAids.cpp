#include "navigation/MapAids.hpp"

#include "platform/app/WorldShift.hpp"
#include "platform/schema/ComponentRegistry.hpp"
#include "platform/scene/GameObject.hpp"

namespace av {

void BillBoardIcones::describe(Schema<BillBoardIcones>& s) {
    s.field("icones", &BillBoardIcones::icones);
    s.field("cameraMinimapa", &BillBoardIcones::cameraMinimapa);
}

void BillBoardIcones::GirarIcones() {
    for (const Ref<Transform>& icone : icones) icone->lookAt(cameraMinimapa->position(), kUp);
}

void FloatingOrigin::describe(Schema<FloatingOrigin>& s) {
    s.field("objects", &FloatingOrigin::objects);
    s.field("threshold", &FloatingOrigin::threshold);
}

void FloatingOrigin::fixedUpdate() {
    Vec3 offset = transform().position();
    offset.y = 0.0f;
    if (!(glm::length(offset) > threshold)) return;
    // A jump, not motion: bodies keep their speed, and what keeps world positions hears of it.
    shiftObjects(engine(), objects, -offset);
}

}  // namespace av
