#pragma once
// A headless engine on a scene folder of the test's own, with the local ad network set up
// before the scene wakes.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "ads/AdmobAds.hpp"
#include "platform/ads/LocalAdNetwork.hpp"
#include "platform/app/Engine.hpp"
#include "platform/net/Reachability.hpp"
#include "platform/schema/ComponentRegistry.hpp"
#include "platform/ui/Button.hpp"
#include "support/GameRegistry.hpp"
#include "support/QuietGame.hpp"
#include "support/TempFolder.hpp"

namespace av::test {

namespace fs = std::filesystem;

// Scene files by name: write("Anuncios", json) makes Anuncios.json.
struct SceneFolder : TempFolder {
    SceneFolder() : TempFolder("avenida-ads") {}
    void write(const std::string& name, const std::string& json) const { scene(name, json); }
};

inline LocalAdNetwork& localNetwork(Engine& engine) { return dynamic_cast<LocalAdNetwork&>(AdNetwork::of(engine)); }

class AdsScene : public ::testing::Test {
protected:
    void SetUp() override { resetSharedState(); }

    // Makes the engine (config from the game's file) and sets the network: fill, delay, length.
    Engine& start(double fill = 1.0, double delay = 0.5, double length = 5.0) {
        engine = std::make_unique<Engine>(gameRegistry(), quietOptions(folder.path()));
        LocalAdNetwork& n = localNetwork(*engine);
        n.setFillRate(fill);
        n.setLoadDelay(delay);
        n.setShowLength(length);
        Reachability::of(*engine).force(NetworkReachability::ReachableViaLocalAreaNetwork);
        return *engine;
    }
    void load(const std::string& name) {
        ASSERT_TRUE(engine->scenes().loadNow(name)) << engine->log().lines().back();
    }
    void frames(int n) {
        for (int i = 0; i < n; ++i) engine->frame(kFrame);
    }
    void seconds(double s) { frames(static_cast<int>(s * 60.0 + 0.5)); }
    LocalAdNetwork& network() { return localNetwork(*engine); }
    GameObject& object(const std::string& name) {
        GameObject* o = engine->world().findIncludingInactive(name);
        if (!o) throw std::runtime_error("no object " + name);
        return *o;
    }
    template <class T>
    T& component(const std::string& name) {
        T* c = object(name).getComponent<T>();
        if (!c) throw std::runtime_error("no such component on " + name);
        return *c;
    }
    // A press as the player makes it: queued, then carried out by the next frame.
    void press(const std::string& name) {
        engine->queuePress(component<Button>(name));
        frames(1);
    }
    size_t logCount(const std::string& line) const { return engine->log().count(line); }

    SceneFolder folder;
    std::unique_ptr<Engine> engine;
};

// The scene's first object, which every scene carries.
inline const char* kData = R"({"id": "data", "name": "DATA", "tag": "DATA", "components": [{"type": "DataGame"}]})";

}  // namespace av::test
