#pragma once
#include "platform/scene/Component.hpp"

namespace av {

class GameObject;
template <class T> class Schema;

// Switches among three camera rigs, one shown at a time. A button bound to TrocarCam(1)
// cycles rig 1 → 2 → 3 → 1: a value of 3 or more wraps to 0 (not modulo) on the next frame,
// and a negative value shows nothing new until presses bring it back to 0 … 2.
class TrocaCam : public Component {
public:
    static void describe(Schema<TrocaCam>& s);

    Ref<GameObject> Camera1;
    Ref<GameObject> Camera2;
    Ref<GameObject> Camera3;
    int CamAtiva = 0;

    void TrocarCam(int Um);
    void update() override;

private:
    void mostrar(bool um, bool dois, bool tres);
};

}  // namespace av
