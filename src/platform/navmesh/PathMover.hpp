#pragma once
// Moves its object along a loop of points at a steady walking speed, facing the way it goes,
// and back from the last point to the first: a guide for a walker who follows it.
#include <vector>

#include "platform/scene/Component.hpp"

namespace av {

template <class T> class Schema;

class PathMover : public Component {
public:
    static void describe(Schema<PathMover>& s);

    std::vector<Ref<Transform>> points;  // visited in order, then the first again
    float speed = 1.5f;                  // metres a second, on the ground

    void start() override;
    void update() override;
    int nextPoint() const { return next_; }

private:
    int next_ = 0;
};

}  // namespace av
