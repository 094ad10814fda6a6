#pragma once
// A flat ribbon through a list of world positions, as the drawing layer will draw it: the
// width along the ribbon comes from a curve over 0 (first point) to 1 (last point), corners
// and ends are rounded with the given vertex counts, and the ribbon either turns toward the
// camera or lies across its object's own Z axis. Data only: nothing here talks to GL.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/math/Curve.hpp"
#include "platform/math/Math.hpp"
#include "platform/render/Material.hpp"
#include "platform/scene/Component.hpp"

namespace av {

enum class PolylineAlignment {
    View = 0,        // the ribbon turns to face the camera
    TransformZ = 1,  // the ribbon faces along its object's Z axis
};

enum class ShadowCasting { Off = 0, On = 1, TwoSided = 2, ShadowsOnly = 3 };

class Polyline : public Component {
public:
    // A new polyline holds no points, is one unit wide, casts and receives shadows and
    // turns toward the camera. It is drawn while it is enabled on an active object.
    Polyline();

    std::size_t pointCount() const { return points_.size(); }
    // New points start at (0, 0, 0); points past the new count are dropped.
    void setPointCount(std::size_t count);
    // std::out_of_range past the point count.
    const Vec3& point(std::size_t index) const { return points_.at(index); }
    void setPoint(std::size_t index, const Vec3& position);
    // The point count becomes the list's length, and the points the list's positions.
    void setPoints(const std::vector<Vec3>& positions);
    const std::vector<Vec3>& points() const { return points_; }

    const Curve& widthCurve() const { return widthCurve_; }
    void setWidthCurve(const Curve& curve);
    // Width at a fraction 0..1 along the ribbon.
    float widthAt(float fraction) const { return widthCurve_.evaluate(fraction); }

    Material* material() const { return material_.tryGet(); }
    const Ref<Material>& materialRef() const { return material_; }
    void setMaterial(Ref<Material> material);

    int cornerVertices() const { return cornerVertices_; }
    void setCornerVertices(int count);  // negative counts read as 0
    int capVertices() const { return capVertices_; }
    void setCapVertices(int count);

    PolylineAlignment alignment() const { return alignment_; }
    void setAlignment(PolylineAlignment alignment);
    ShadowCasting shadowCasting() const { return shadowCasting_; }
    void setShadowCasting(ShadowCasting mode);
    bool receiveShadows() const { return receiveShadows_; }
    void setReceiveShadows(bool receive);

    // The layer the ribbon is drawn on is its object's.
    int layer() const;

    // Changes with every change of points or settings, so a drawing layer knows when to
    // build the ribbon again.
    std::uint64_t revision() const { return revision_; }

private:
    void changed() { ++revision_; }

    std::vector<Vec3> points_;
    Curve widthCurve_;
    Ref<Material> material_;
    int cornerVertices_ = 0;
    int capVertices_ = 0;
    PolylineAlignment alignment_ = PolylineAlignment::View;
    ShadowCasting shadowCasting_ = ShadowCasting::On;
    bool receiveShadows_ = true;
    std::uint64_t revision_ = 1;
};

}  // namespace av
