#pragma once
// The quiet headless game the scenario tests start from: an engine that echoes nothing, with
// its settings in memory, and the game's shared statics back to their process-start values
// around each test.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "platform/app/Engine.hpp"
#include "platform/schema/ComponentRegistry.hpp"
#include "platform/ui/Button.hpp"
#include "platform/ui/Widgets.hpp"
#include "support/GameRegistry.hpp"

namespace av::test {

// Headless and silent, on the scene folder given (else the shipped scenes).
inline EngineOptions quietOptions(const std::filesystem::path& sceneFolder = {}) {
    EngineOptions options;
    options.echoLog = false;
    options.headless = true;
    if (!sceneFolder.empty()) options.sceneFolder = sceneFolder;
    return options;
}

// The quiet game without a configuration file, and the objects, buttons and labels a test
// builds in code for the components it tries.
class QuietGame : public ::testing::Test {
protected:
    // `locale` "" is the device's.
    explicit QuietGame(const std::filesystem::path& sceneFolder = {}, const std::string& locale = "pt_BR") {
        resetSharedState();
        EngineOptions options = quietOptions(sceneFolder);
        options.locale = locale;
        options.configFile = "";
        engine = std::make_unique<Engine>(gameRegistry(), options);
    }
    ~QuietGame() override {
        engine.reset();
        resetSharedState();
    }

    World& world() { return engine->world(); }

    GameObject& make(const std::string& name, GameObject* parent = nullptr, bool active = true) {
        GameObject& o = world().createObject(name);
        if (parent) o.setParent(parent, false);
        o.setActive(active);
        return o;
    }
    Button& button(const std::string& name, GameObject* parent = nullptr) { return make(name, parent).addComponent<Button>(); }
    Text& label(const std::string& name) { return make(name).addComponent<Text>(); }

    void frames(int count = 1) {
        for (int i = 0; i < count; ++i) engine->frame(kFrame);
    }
    // A press as the player makes it: gathered, then handled in the next frame.
    void press(Button& b) {
        engine->queuePress(b);
        frames();
    }
    size_t failures() const { return engine->failures().distinctFailures(); }

    // The indices of the entries that are switched on.
    static std::vector<int> shown(const std::vector<Ref<GameObject>>& list) {
        std::vector<int> out;
        for (size_t i = 0; i < list.size(); ++i)
            if (list[i]->activeSelf()) out.push_back(static_cast<int>(i));
        return out;
    }

    std::unique_ptr<Engine> engine;
};

}  // namespace av::test
