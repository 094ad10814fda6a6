#include "garage/SelectionCar.hpp"

#include <string>

#include "platform/app/Engine.hpp"
#include "platform/schema/ComponentRegistry.hpp"
#include "state/DataGame.hpp"

namespace av {

namespace {
GameObject& at(const std::vector<Ref<GameObject>>& list, int index) {
    // A negative position reads as out of range, like any other index past the list.
    return list.at(static_cast<size_t>(index)).get();
}
}  // namespace

void SelectionCar::describe(Schema<SelectionCar>& s) {
    s.field("BotaoProximo", &SelectionCar::BotaoProximo);
    s.field("BotaoAnterior", &SelectionCar::BotaoAnterior);
    s.field("Veiculos", &SelectionCar::Veiculos);
    // Every car the record knows can be owned, so each needs its buy and start buttons.
    s.field("BotoesComprar", &SelectionCar::BotoesComprar).minCount(DataGame::kCarros);
    s.field("painelbotoes", &SelectionCar::painelbotoes);
    s.field("BotaoComeçar", &SelectionCar::BotaoComeçar).minCount(DataGame::kCarros);
    s.field("QuantidadeVeiculos", &SelectionCar::QuantidadeVeiculos);
    s.field("ValorVeiculos", &SelectionCar::ValorVeiculos).optional();
    s.field("anuncio", &SelectionCar::anuncio);
    s.call("Proximo", &SelectionCar::Proximo);
    s.call("Anterior", &SelectionCar::Anterior);
    s.call("comprarveiculos", &SelectionCar::comprarveiculos);
    s.call("iniciarjogo", &SelectionCar::iniciarjogo);
    s.call("receberveiculo", &SelectionCar::receberveiculo);
    s.shared("carroatual", &carroatual, -1);
}

void SelectionCar::start() { DataGame::Carro1Float = 1.0f; }

void SelectionCar::update() {
    if (clickanuncio && AdmobAds::visualizacaoreward.load()) receberveiculo();

    // Only the current position's panel: a visit that starts at another car must not keep the
    // first car's panel (authored shown for a new game) under it.
    for (size_t i = 0; i < painelbotoes.size(); ++i)
        if (static_cast<int>(i) != DataGame::SelectionIndexCar) painelbotoes[i]->setActive(false);
    at(painelbotoes, DataGame::SelectionIndexCar).setActive(true);

    // All 25 cars, not only the first fifteen: a car won at a later position must survive a
    // restart. Never before the first load of the process, or zeros would overwrite the save.
    if (DataGame::registroCarregado) {
        SettingsStore& store = engine().store();
        for (int n = 1; n <= DataGame::kCarros; ++n) store.setFloat("Carro" + std::to_string(n), DataGame::carroFloat(n));
    }

    for (size_t i = 0; i < Veiculos.size(); ++i) {
        Veiculos[i].get().setActive(false);
        at(Veiculos, DataGame::SelectionIndexCar).setActive(true);
    }
    for (size_t i = 0; i < BotoesComprar.size(); ++i) {
        BotoesComprar[i].get().setActive(false);
        at(BotoesComprar, DataGame::SelectionIndexCar).setActive(true);
    }

    BotaoAnterior->setActive(DataGame::SelectionIndexCar != 0);
    BotaoProximo->setActive(static_cast<float>(DataGame::SelectionIndexCar) != QuantidadeVeiculos);

    for (int n = 1; n <= DataGame::kCarros; ++n)
        if (DataGame::carroFloat(n) == 1.0f) DataGame::carro(n) = true;

    for (int n = 1; n <= DataGame::kCarros; ++n) {
        if (!DataGame::carro(n)) continue;
        at(BotaoComeçar, n - 1).setActive(true);
        at(BotoesComprar, n - 1).setActive(false);
    }
}

void SelectionCar::Proximo() {
    DataGame::SelectionIndexCar += 1;
    if (DataGame::SelectionIndexCar >= 1) at(painelbotoes, DataGame::SelectionIndexCar - 1).setActive(false);
}

void SelectionCar::Anterior() {
    DataGame::SelectionIndexCar -= 1;
    at(painelbotoes, DataGame::SelectionIndexCar + 1).setActive(false);
}

void SelectionCar::comprarveiculos() {
    anuncio->ShowVideoRewarded();
    clickanuncio = true;
}

void SelectionCar::iniciarjogo() { carroatual = DataGame::SelectionIndexCar; }

void SelectionCar::receberveiculo() {
    const int p = DataGame::SelectionIndexCar;
    if (p >= 1 && p <= DataGame::kCarros - 1) DataGame::carroFloat(p + 1) = 1.0f;
    clickanuncio = false;
    AdmobAds::visualizacaoreward.store(false);
    engine().log().write("Veiculo Comprado");
}

}  // namespace av
