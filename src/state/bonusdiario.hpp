#pragma once
#include "platform/scene/Component.hpp"
#include "platform/ui/Button.hpp"
#include "platform/ui/Widgets.hpp"

namespace av {

template <class T> class Schema;
class Dinheiro;

// The money bonus, earned once a calendar day (UTC): its button pays the money display's
// bonus the first time it is pressed on a day and then waits, dimmed, for the next day. The
// day last paid is kept under the settings key "BonusDiario" (an int: days since 1970, plus one).
class bonusdiario : public Component {
public:
    static void describe(Schema<bonusdiario>& s);

    Ref<Button> botao;
    Ref<Text> legenda;
    Ref<Dinheiro> dinheiro;

    void start() override;
    void update() override;
    void receber();

    // Today as the key stores it.
    static int hoje();

private:
    bool recebidoHoje() const;
};

}  // namespace av
