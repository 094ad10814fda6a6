/*
 * Pays a bonus once per calendar day through a linked Dinheiro. update disables the button by
 * comparing the stored day number with hoje(), and receber repeats that check before it stores the
 * day and pays.
 */
#include "state/bonusdiario.hpp"

#include <chrono>

#include "platform/app/Engine.hpp"
#include "platform/schema/ComponentRegistry.hpp"
#include "platform/ui/Notice.hpp"
#include "state/Dinheiro.hpp"

namespace av {

namespace {
constexpr const char* kChave = "BonusDiario";
// Used only in the notice; the payment and the caption in update carry their own 35000.
constexpr float kBonus = 35000.0f;  // what Dinheiro::DINHEIROPOW pays
}  // namespace

void bonusdiario::describe(Schema<bonusdiario>& s) {
    s.field("botao", &bonusdiario::botao);
    s.field("legenda", &bonusdiario::legenda);
    s.field("dinheiro", &bonusdiario::dinheiro);
    s.call("receber", &bonusdiario::receber);
}

// Counts 1970-01-01 as day 1, so 1970-01-02 gives 2; the day turns at midnight UTC.
int bonusdiario::hoje() {
    const auto dias = std::chrono::floor<std::chrono::days>(std::chrono::system_clock::now());
    return static_cast<int>(dias.time_since_epoch().count()) + 1;
}

bool bonusdiario::recebidoHoje() const { return engine().store().getInt(kChave) == hoje(); }

void bonusdiario::start() { botao->addListener([this] { receber(); }, "bonusdiario", "receber"); }

void bonusdiario::update() {
    const bool recebido = recebidoHoje();
    botao->interactable = !recebido;
    legenda->text = recebido ? "Bônus recebido: volte amanhã" : "Bônus do dia · R$ 35.000";
}

void bonusdiario::receber() {
    if (recebidoHoje()) {
        Notice::post(engine(), "O bônus de hoje já foi recebido: volte amanhã");
        return;
    }
    engine().store().setInt(kChave, hoje());
    dinheiro->DINHEIROPOW();
    Notice::post(engine(), "Bônus do dia: +" + engine().formatter().currency(kBonus));
}

}  // namespace av
