#pragma once
#include "platform/scene/Component.hpp"
#include "platform/ui/Widgets.hpp"

namespace av {

template <class T> class Schema;

// The money display: shows and saves the balance every frame, and holds the fixed charges
// and rewards that the scenes' buttons call.
class Dinheiro : public Component {
public:
    static void describe(Schema<Dinheiro>& s);

    Ref<Text> MoneyUI;

    void update() override;

    void DINHEIROPOW() { mudar(35000); }
    void VIAGEMpraia() { mudar(3500); }
    void consertareacessorios() { mudar(-700); }
    void lojadesom() { mudar(-1200); }
    void oficina() { mudar(-1500); }
    void ANUNCIO500() { mudar(500); }
    void suspensao() { mudar(-1400); }
    void GASOLINA() { mudar(-125); }
    void CAPA50() { mudar(-50); }
    void GUINCHOTAXI() { mudar(-450); }
    void PEDAGIO130() { mudar(-130); }

private:
    static void mudar(float valor);
};

}  // namespace av
