/*
 * Writes a garage scene from a small layout and runs it in a quiet engine whose ad network and
 * connection are set by the test. The usual path is start(), which writes the scene, sets up the
 * ads and loads it, then presses by object name and steps of simulated time. DataGame,
 * SelectionCar and AdmobAds keep state in statics that outlive an engine. SetUp and restart()
 * reset them but start() does not, so a test that starts more than once must reset them itself.
 */
#pragma once
// A garage scene built to measure: positions, the buttons of each position, an ad manager,
// optionally the reward button before or after the garage, and optionally no DATA object.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "ads/AdmobAds.hpp"
#include "ads/rewardbotao.hpp"
#include "garage/SelectionCar.hpp"
#include "platform/ads/LocalAdNetwork.hpp"
#include "platform/app/Engine.hpp"
#include "platform/net/Reachability.hpp"
#include "platform/schema/ComponentRegistry.hpp"
#include "platform/ui/Button.hpp"
#include "support/EngineTestSupport.hpp"
#include "state/DataGame.hpp"
#include "support/GameRegistry.hpp"
#include "support/QuietGame.hpp"

namespace av::test {

struct GarageLayout {
    int positions = DataGame::kCarros;
    // The index of the last position, not a count: 24 for 25 cars. It is apart from positions so
    // that a test can end the range early while the objects still exist.
    float quantidade = DataGame::kCarros - 1;
    bool data = true;
    enum class Premio { None, BeforeGarage, AfterGarage } premio = Premio::None;
};

// Position p gets the objects Carro<p+1>, Painel<p>, Comprar<p> and Comecar<p>: cars are named
// from 1 and the rest from 0, so position 3 has Carro4 and Comprar3.
inline std::string garageScene(const GarageLayout& layout) {
    std::string objects, cars, buys, starts, panels;
    for (int p = 0; p < layout.positions; ++p) {
        const std::string n = std::to_string(p), sep = p ? ", " : "";
        objects += R"(,
        {"id": "carro)" + n + R"(", "name": "Carro)" + std::to_string(p + 1) + R"("},
        {"id": "painel)" + n + R"(", "name": "Painel)" + n + R"(", "children": [
          {"id": "comprar)" + n + R"(", "name": "Comprar)" + n + R"(", "components": [
            {"type": "Button", "onClick": [{"target": "@garagem#SelectionCar", "call": "comprarveiculos"}]}]},
          {"id": "comecar)" + n + R"(", "name": "Comecar)" + n + R"(", "active": false, "components": [
            {"type": "Button", "onClick": [{"target": "@garagem#SelectionCar", "call": "iniciarjogo"}]}]}]})";
        cars += sep + "\"@carro" + n + "\"";
        panels += sep + "\"@painel" + n + "\"";
        buys += sep + "\"@comprar" + n + "\"";
        starts += sep + "\"@comecar" + n + "\"";
    }
    // Ends with a comma because it is put between other objects. Its place before or after the
    // garage sets which of the two reward consumers runs first in a frame.
    const std::string premio = R"(
        {"id": "premio", "name": "Premio", "components": [{"type": "rewardbotao", "anuncio": "@ads#AdmobAds"}]},
        {"id": "btnPremio", "name": "BotaoPremio", "components": [
          {"type": "Button", "onClick": [{"target": "@premio#rewardbotao", "call": "chamaranuncio"}]}]},)";
    std::string scene = R"({"objects": [)";
    if (layout.data) scene += R"({"id": "data", "name": "DATA", "tag": "DATA", "components": [{"type": "DataGame"}]},)";
    scene += R"(
        {"id": "ads", "name": "Anuncios", "components": [{"type": "AdmobAds"}]},)";
    if (layout.premio == GarageLayout::Premio::BeforeGarage) scene += premio;
    scene += R"(
        {"id": "garagem", "name": "Garagem", "components": [{"type": "SelectionCar",
          "BotaoProximo": "@prox", "BotaoAnterior": "@ant", "QuantidadeVeiculos": )" +
             std::to_string(layout.quantidade) + R"(, "anuncio": "@ads#AdmobAds",
          "Veiculos": [)" + cars + R"(], "BotoesComprar": [)" + buys + R"(], "painelbotoes": [)" + panels +
             R"(], "BotaoComeçar": [)" + starts + R"(]}]},)";
    if (layout.premio == GarageLayout::Premio::AfterGarage) scene += premio;
    scene += R"(
        {"id": "prox", "name": "BotaoProximo", "components": [
          {"type": "Button", "onClick": [{"target": "@garagem#SelectionCar", "call": "Proximo"}]}]},
        {"id": "ant", "name": "BotaoAnterior", "components": [
          {"type": "Button", "onClick": [{"target": "@garagem#SelectionCar", "call": "Anterior"}]}]})";
    // Each entry in objects begins with a comma, so the text must follow an object that has none
    // after it.
    return scene + objects + "]}";
}

class GarageScene : public ::testing::Test {
protected:
    void SetUp() override { resetSharedState(); }

    // A fresh engine, as a start of the game is; with a data folder the store survives it.
    Engine& start(const GarageLayout& layout = {}, double fill = 1.0) {
        // The stream is a temporary and closes at the end of this statement, so the file is
        // complete before the engine reads it.
        std::ofstream(scenes.path() / "Garagem.json") << garageScene(layout);
        // Destroys the old engine before the new one is made. Plain assignment would build the new
        // one first, and both would be alive on the same data folder.
        if (engine) engine.reset();
        EngineOptions options = quietOptions(scenes.path());
        if (persistent) options.dataDir = data.path();
        engine = std::make_unique<Engine>(gameRegistry(), options);
        LocalAdNetwork& n = dynamic_cast<LocalAdNetwork&>(AdNetwork::of(*engine));
        // The ad settings and the connection come before the load, because the garage asks for its
        // first video as it wakes.
        n.setFillRate(fill);
        n.setLoadDelay(0.5);
        n.setShowLength(5.0);
        Reachability::of(*engine).force(NetworkReachability::ReachableViaLocalAreaNetwork);
        EXPECT_TRUE(engine->scenes().loadNow("Garagem")) << engine->log().lines().back();
        return *engine;
    }
    // Ends the process: the store is committed and every static is back to its start value.
    void restart(const GarageLayout& layout = {}) {
        engine->shutdown();
        engine.reset();
        // Must come between the two engines: the old one still uses the statics until it is gone,
        // and the new scene must find them at their start values.
        resetSharedState();
        start(layout);
    }
    void frames(int n) {
        for (int i = 0; i < n; ++i) engine->frame(kFrame);
    }
    // Adding 0.5 before the cut rounds to the nearest frame, so a product that comes out just
    // under a whole number loses no frame. For example, 4.9 seconds give 294 frames.
    void seconds(double s) { frames(static_cast<int>(s * 60.0 + 0.5)); }
    GameObject& object(const std::string& name) {
        GameObject* o = engine->world().findIncludingInactive(name);
        if (!o) throw std::runtime_error("no object " + name);
        return *o;
    }
    bool shown(const std::string& name) { return object(name).activeInHierarchy(); }
    // Reads the object's own switch, whereas shown() also needs its parents active. A start button
    // can be on while its panel is hidden.
    bool on(const std::string& name) { return object(name).activeSelf(); }
    void press(const std::string& name) {
        Button* b = object(name).getComponent<Button>();
        ASSERT_TRUE(b && b->pressable()) << name << " cannot be pressed";
        engine->queuePress(*b);
        frames(1);
    }
    // Steps with the next-car button to a position, as the player does.
    void stepTo(int position) {
        while (DataGame::SelectionIndexCar < position) press("BotaoProximo");
    }
    // Buys at the current position and lets a loaded video play to its end.
    void buyAndWatch(int position) {
        stepTo(position);
        press("Comprar" + std::to_string(position));
        // Equals the show length set in start(). A video must already have loaded before the buy
        // button is pressed.
        seconds(5);
    }
    SelectionCar& garage() { return *object("Garagem").getComponent<SelectionCar>(); }
    size_t logCount(const std::string& line) { return engine->log().count(line); }

    TempFolder scenes, data;
    // Read in start(), so it must be set before that call.
    bool persistent = false;
    std::unique_ptr<Engine> engine;
};

}  // namespace av::test
