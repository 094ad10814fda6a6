#pragma once
#include <vector>

#include "platform/math/Math.hpp"
#include "platform/scene/Component.hpp"

namespace av {

class Rigidbody;
template <class T> class Schema;

// Turns its object with the pointer (a drag on a touch screen), smoothed over the last
// frames, and pushes `rb` forward while the forward input is held. A body on the look's own
// object has its rotation frozen, so physics never fights the pointer.
//
// The raw yaw and pitch add up without limits; what is applied is the mean of the recent raw
// values, wrapped by the remainder of 360 and then held inside the limits. So after a drag
// past a limit the view holds there until the drag back has undone the excess.
class SmoothMouseLook : public Component {
public:
    enum RotationAxes { MouseXAndY = 0, MouseX = 1, MouseY = 2 };

    static void describe(Schema<SmoothMouseLook>& s);

    int axes = MouseXAndY;  // RotationAxes; any other value turns pitch only
    float sensitivityX = 15.0f;
    float sensitivityY = 15.0f;
    float minimumX = -360.0f;
    float maximumX = 360.0f;
    float minimumY = -60.0f;
    float maximumY = 60.0f;
    float frameCounter = 20.0f;  // a list reaching this length drops its oldest value
    // The body the forward input pushes at 15 units a second along its own Z. Must be set
    // wherever "Vertical" can be positive.
    Ref<Rigidbody> rb;

    // The remainder of angle / 360 (sign of angle), held inside min … max.
    static float ClampAngle(float angle, float min, float max);

    void start() override;
    void update() override;

    // Read-outs for tests and tools.
    float rawYaw() const { return rotationX; }
    float rawPitch() const { return rotationY; }
    float yaw() const { return rotAverageX; }
    float pitch() const { return rotAverageY; }
    size_t smoothingLength() const { return rotArrayX.size() > rotArrayY.size() ? rotArrayX.size() : rotArrayY.size(); }

private:
    // One turn's steps: reset the mean, add the movement, remember it, average, limit.
    static float smooth(float& raw, std::vector<float>& recent, float movement, float sensitivity,
                        float frames, float min, float max);

    float rotationX = 0.0f;
    float rotationY = 0.0f;
    std::vector<float> rotArrayX;
    std::vector<float> rotArrayY;
    float rotAverageX = 0.0f;
    float rotAverageY = 0.0f;
    Quat originalRotation{1.0f, 0.0f, 0.0f, 0.0f};
};

}  // namespace av
