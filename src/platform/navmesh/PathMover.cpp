#include "platform/navmesh/PathMover.hpp"

#include "platform/app/Engine.hpp"
#include "platform/schema/ComponentRegistry.hpp"

namespace av {

void PathMover::describe(Schema<PathMover>& s) {
    s.field("points", &PathMover::points).minCount(2);
    s.field("speed", &PathMover::speed);
}

void PathMover::start() {
    // From the first point: the loop is the same whatever the scene's own spot for the object.
    transform().setPosition(points.at(0)->position());
    next_ = 1;
}

void PathMover::update() {
    if (points.size() < 2 || !(speed > 0.0f)) return;
    float left = speed * engine().time().deltaTime;
    // A long frame may pass a point: the rest of the step goes on toward the next.
    for (size_t guard = 0; left > 0.0f && guard < points.size(); ++guard) {
        const Vec3 here = transform().position();
        const Vec3 target = points.at(static_cast<size_t>(next_))->position();
        Vec3 way = target - here;
        way.y = 0.0f;
        const float distance = glm::length(way);
        if (distance > 1e-4f) transform().setRotation(lookRotation(way / distance));
        if (distance > left) {
            transform().setPosition(here + way * (left / distance));
            return;
        }
        transform().setPosition(Vec3(target.x, here.y, target.z));
        left -= distance;
        next_ = (next_ + 1) % static_cast<int>(points.size());
    }
}

}  // namespace av
