#pragma once
// The Bullet shapes built from one Shape description, owned together. Private.
#include "platform/physics/Shape.hpp"

#include <memory>
#include <vector>

class btCollisionShape;
class btTriangleMesh;

namespace av::bullet {

class BulletShape {
public:
    // Throws std::invalid_argument for sizes that are not positive or a malformed mesh.
    explicit BulletShape(const Shape& shape);
    ~BulletShape();
    BulletShape(const BulletShape&) = delete;
    BulletShape& operator=(const BulletShape&) = delete;

    btCollisionShape* root() const { return root_; }
    bool isMesh() const { return mesh_ != nullptr; }

private:
    btCollisionShape* build(const Shape& shape, bool topLevel);

    std::vector<std::unique_ptr<btCollisionShape>> owned_;
    std::unique_ptr<btTriangleMesh> mesh_;
    btCollisionShape* root_ = nullptr;
};

}  // namespace av::bullet
