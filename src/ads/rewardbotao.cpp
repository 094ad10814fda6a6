/*
 * Starts a rewarded video on request and adds 500 to DataGame::Result once the shared reward flag
 * goes up.
 */
#include "ads/rewardbotao.hpp"

#include "platform/app/Engine.hpp"
#include "platform/schema/ComponentRegistry.hpp"
#include "state/DataGame.hpp"

namespace av {

void rewardbotao::describe(Schema<rewardbotao>& s) {
    s.field("anuncio", &rewardbotao::anuncio);
    s.call("chamaranuncio", &rewardbotao::chamaranuncio);
    s.call("receberpremio", &rewardbotao::receberpremio);
}

void rewardbotao::update() {
    // Without a click on this button the flag is left up for its other consumer.
    if (clickbotao && AdmobAds::visualizacaoreward.load()) receberpremio();
}

void rewardbotao::chamaranuncio() {
    anuncio->ShowVideoRewarded();
    clickbotao = true;
}

void rewardbotao::receberpremio() {
    DataGame::Result += 500.0f;
    // Clearing the click and the flag stops the next update from paying another 500.
    clickbotao = false;
    AdmobAds::visualizacaoreward.store(false);
    engine().log().write("Recebeu Premio");
}

}  // namespace av
