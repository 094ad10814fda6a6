/*
 * Turns a running number into which of three camera objects is active. TrocarCam only changes the
 * number; the next update acts on it and sets all three objects, so a rig switched elsewhere is
 * put back while the number is 0 to 2.
 */
#include "controls/TrocaCam.hpp"

#include <cstdint>

#include "platform/schema/Schema.hpp"
#include "platform/scene/GameObject.hpp"

namespace av {

void TrocaCam::describe(Schema<TrocaCam>& s) {
    s.field("Camera1", &TrocaCam::Camera1);
    s.field("Camera2", &TrocaCam::Camera2);
    s.field("Camera3", &TrocaCam::Camera3);
    s.field("CamAtiva", &TrocaCam::CamAtiva);
    s.call("TrocarCam", &TrocaCam::TrocarCam);
}

void TrocaCam::TrocarCam(int Um) {
    // Wraps round at the 32-bit ends instead of overflowing, which C++ leaves undefined.
    CamAtiva = static_cast<int>(static_cast<uint32_t>(CamAtiva) + static_cast<uint32_t>(Um));
}

void TrocaCam::mostrar(bool um, bool dois, bool tres) {
    Camera1->setActive(um);
    Camera2->setActive(dois);
    Camera3->setActive(tres);
}

void TrocaCam::update() {
    // From 2, TrocarCam(1) gives 3, which becomes 0; a 6 becomes 0 as well.
    if (CamAtiva >= 3) {
        CamAtiva = 0;
        mostrar(true, false, false);
    } else if (CamAtiva == 0) {
        mostrar(true, false, false);
    }
    if (CamAtiva == 1) mostrar(false, true, false);
    if (CamAtiva == 2) mostrar(false, false, true);
}

}  // namespace av
