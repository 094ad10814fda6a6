#pragma once
#include "platform/scene/Component.hpp"
#include "platform/scene/Transform.hpp"

namespace av {

template <class T> class Schema;
class GPS;

// The way back for a car on its roof, on its side or stuck off the road: "Desvirar" puts it on
// its wheels on the nearest street (the nearest stretch between two of the GPS's waypoints),
// heading along the street the way it was heading, at rest. Free, as a player's undo.
class desvirar : public Component {
public:
    static void describe(Schema<desvirar>& s);

    Ref<Transform> player;  // who stands for the car in use
    Ref<GPS> gps;

    void Desvirar();
};

}  // namespace av
