/*
 * Stores the ribbon's points and settings. The setters end in changed(), which raises the revision
 * even when the new value equals the old.
 */
#include "platform/render/Polyline.hpp"

#include <algorithm>

#include "platform/scene/GameObject.hpp"

namespace av {

Polyline::Polyline() : widthCurve_{Keyframe{0.0f, 1.0f}} {}

void Polyline::setPointCount(std::size_t count) {
    points_.resize(count, Vec3(0.0f));
    changed();
}

void Polyline::setPoint(std::size_t index, const Vec3& position) {
    // A bad index throws here, before changed() runs, so points and revision stay as they were.
    points_.at(index) = position;
    changed();
}

void Polyline::setPoints(const std::vector<Vec3>& positions) {
    points_.assign(positions.begin(), positions.end());
    changed();
}

void Polyline::setWidthCurve(const Curve& curve) {
    widthCurve_ = curve;
    changed();
}

void Polyline::setMaterial(Ref<Material> material) {
    material_ = std::move(material);
    changed();
}

void Polyline::setCornerVertices(int count) {
    cornerVertices_ = std::max(count, 0);
    changed();
}

void Polyline::setCapVertices(int count) {
    capVertices_ = std::max(count, 0);
    changed();
}

void Polyline::setAlignment(PolylineAlignment alignment) {
    alignment_ = alignment;
    changed();
}

void Polyline::setShadowCasting(ShadowCasting mode) {
    shadowCasting_ = mode;
    changed();
}

void Polyline::setReceiveShadows(bool receive) {
    receiveShadows_ = receive;
    changed();
}

// Read from the object at each call. A layer change there does not pass through changed(), so the
// revision does not show it.
int Polyline::layer() const { return gameObject().layer(); }

}  // namespace av
