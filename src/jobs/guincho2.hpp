#pragma once
#include <vector>

#include "platform/scene/Component.hpp"
#include "platform/scene/GameObject.hpp"

namespace av {

template <class T> class Schema;

// Free moves of the player to five places; destino records the last one chosen.
class guincho2 : public Component {
public:
    static void describe(Schema<guincho2>& s);

    static constexpr int kLugares = 5;

    Ref<Transform> player;
    std::vector<Ref<Transform>> cubos;
    std::vector<float> valores;  // not read: these moves are free
    int destino = 0;

    void destino0() { ir(0); }
    void destino1() { ir(1); }
    void destino2() { ir(2); }
    void destino3() { ir(3); }
    void destino4() { ir(4); }

private:
    void ir(int lugar);
};

}  // namespace av
