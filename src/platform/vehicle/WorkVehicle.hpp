#pragma once
// A vehicle a job puts the player in, in place of the car in use (the freight truck): Take()
// from the job's accept button, GiveBack() from its finish and cancel buttons. The scene's
// CarInUse does the swap (CarInUse::driveInstead); the vehicle starts hidden and carries its
// own cameras and controls.
#include "platform/scene/Component.hpp"
#include "platform/scene/Ref.hpp"

namespace av {

template <class T> class Schema;
class GameObject;

class WorkVehicle : public Component {
public:
    static void describe(Schema<WorkVehicle>& s);

    Ref<GameObject> vehicle;

    void Take();
    void GiveBack();
    bool taken() const;
};

}  // namespace av
