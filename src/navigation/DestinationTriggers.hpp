#pragma once
// The components that start GPS guidance: on a button press toward the object the binding
// names, shortly after the scene starts toward a fixed destination, or toward the place of
// the current delivery job.
#include <vector>

#include "platform/scene/Component.hpp"

namespace av {

template <class T> class Schema;
class GPS;

// Bound to buttons: {"target": "@mapa#AtivarGPS", "call": "LigarGPS", "arg": "@posto"}.
class AtivarGPS : public Component {
public:
    static void describe(Schema<AtivarGPS>& s);

    Ref<GameObject> player;  // the object to guide
    Ref<GPS> gps;

    void LigarGPS(Ref<GameObject> destino);
};

// Guides origem to destino, once, 2 s after the scene starts.
class ExemploGPS : public Component {
public:
    static void describe(Schema<ExemploGPS>& s);

    static constexpr float kAtraso = 2.0f;

    Ref<GameObject> origem;
    Ref<GameObject> destino;
    Ref<GPS> gps;

    void start() override;

private:
    void LoadGPS();
};

// Guides origem to the destination of the delivery job current 2 s after the scene starts;
// destino holds one entry per job number.
class ExemploGPStrabalho : public Component {
public:
    static void describe(Schema<ExemploGPStrabalho>& s);

    Ref<GameObject> origem;
    std::vector<Ref<GameObject>> destino;
    Ref<GPS> gps;

    void start() override;

private:
    void LoadGPS();
};

}  // namespace av
