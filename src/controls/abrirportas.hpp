#pragma once
#include <functional>
#include <string>

#include "platform/math/Math.hpp"
#include "platform/scene/Component.hpp"

namespace av {

class Button;
class Transform;
template <class T> class Schema;

namespace portas {

// Hangs a listener on the button that presses the part's TaskOnClick while the part exists: the
// button may outlive the door it opens (a panel kept across a car change).
template <class Part>
void listenTo(Button& button, Part& part, const char* typeName);

// What a part's swing keeps between frames: the end rotation, worked out from its Euler
// angles when they change, and where the part last came to rest with which share of the way.
// Every door of every car eases every frame, and nearly all of them are at rest.
class Swing {
public:
    const Quat& end(const Vec3& euler);
    // The last frame turned the part from `rotation` by `share` toward the same end and left it
    // there: the same turn now would too.
    bool restedAt(const Quat& rotation, float share) const {
        return rested_ && share == restShare_ && rotation == restRotation_;
    }
    void rest(const Quat& rotation, float share) {
        rested_ = true;
        restRotation_ = rotation;
        restShare_ = share;
    }

private:
    bool known_ = false;
    Vec3 euler_{0.0f};
    Quat rotation_{1.0f, 0.0f, 0.0f, 0.0f};
    bool rested_ = false;
    Quat restRotation_{1.0f, 0.0f, 0.0f, 0.0f};
    float restShare_ = 0.0f;
};

// One frame of the swing toward the Euler angles `end`. A part at rest there is left as it
// is (the turn would store the same rotation).
void ease(Transform& part, const Vec3& end, float deltaTime, Swing& swing);

}  // namespace portas

// A door (or bonnet, or boot lid) that swings open and shut from an on-screen button.
// Every frame it turns the frame's share of a second of the way that is left toward its end
// rotation, so it eases in; a frame of a second or more lands on it.
class abrirportas : public Component {
public:
    static void describe(Schema<abrirportas>& s);

    bool aberto1 = false;
    Ref<Button> yourButton;
    Vec3 rotacAberto{0.0f};
    Vec3 rotacFechado{0.0f};

    void start() override;
    void update() override;

private:
    template <class Part> friend void portas::listenTo(Button&, Part&, const char*);
    void TaskOnClick() { aberto1 = !aberto1; }
    portas::Swing swing_;
};

}  // namespace av
