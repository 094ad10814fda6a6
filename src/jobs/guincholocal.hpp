#pragma once
#include <string>
#include <vector>

#include "platform/scene/Component.hpp"
#include "platform/scene/GameObject.hpp"

namespace av {

template <class T> class Schema;

// The taxi to eighteen places of the town: destinoN charges valores[N] and then moves the
// object that carries this component onto cubosposicoes[N]. The charge comes first.
class guincholocal : public Component {
public:
    static void describe(Schema<guincholocal>& s);

    static constexpr int kLocais = 18;

    std::vector<Ref<Transform>> cubosposicoes;
    std::vector<std::string> locais;  // the menu's names; not read here
    std::vector<int> valores;

    void destino0() { ir(0); }
    void destino1() { ir(1); }
    void destino2() { ir(2); }
    void destino3() { ir(3); }
    void destino4() { ir(4); }
    void destino5() { ir(5); }
    void destino6() { ir(6); }
    void destino7() { ir(7); }
    void destino8() { ir(8); }
    void destino9() { ir(9); }
    void destino10() { ir(10); }
    void destino11() { ir(11); }
    void destino12() { ir(12); }
    void destino13() { ir(13); }
    void destino14() { ir(14); }
    void destino15() { ir(15); }
    void destino16() { ir(16); }
    void destino17() { ir(17); }

private:
    void ir(int local);
};

}  // namespace av
