#pragma once
// A quiet headless engine on a scene folder of the test's own (or the shipped scenes), for
// the controls and car-audio scenario tests.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <stdexcept>
#include <string>

#include "platform/app/Engine.hpp"
#include "platform/math/Math.hpp"
#include "platform/schema/ComponentRegistry.hpp"
#include "platform/ui/Button.hpp"
#include "support/GameRegistry.hpp"
#include "support/QuietGame.hpp"
#include "support/TempFolder.hpp"

namespace av::test {

namespace fs = std::filesystem;

// Degrees between two rotations, either sign of the quaternion.
inline float degreesBetween(const Quat& a, const Quat& b) {
    // atan2 of the turn's sine and cosine halves keeps small angles exact, where acos does not.
    const Quat d = glm::inverse(glm::normalize(a)) * glm::normalize(b);
    return glm::degrees(2.0f * std::atan2(glm::length(Vec3(d.x, d.y, d.z)), std::fabs(d.w)));
}

struct SceneFolder : TempFolder {
    SceneFolder() : TempFolder("avenida-controls") {}
};

// Wraps a list of objects into a scene file with the DATA object first.
inline std::string sceneOf(const std::string& objects) {
    return R"({"objects": [{"id": "data", "name": "DATA", "tag": "DATA", "components": [{"type": "DataGame"}]})" +
           (objects.empty() ? "" : ", " + objects) + "]}";
}

class SceneTest : public ::testing::Test {
protected:
    void SetUp() override { resetSharedState(); }
    void TearDown() override {
        engine.reset();
        resetSharedState();
    }

    // Loads the objects as scene "Teste" in a fresh engine; nothing has run yet.
    Engine& load(const std::string& objects, bool headless = true) {
        folder.write("Teste.json", sceneOf(objects));
        return loadScene("Teste", folder.path(), headless);
    }
    Engine& loadScene(const std::string& name, const fs::path& sceneFolder, bool headless = true) {
        EngineOptions options = quietOptions(sceneFolder);
        options.headless = headless;
        engine = std::make_unique<Engine>(gameRegistry(), options);
        if (!engine->scenes().loadNow(name)) {
            std::string log;
            for (const auto& l : engine->log().lines()) log += l + "\n";
            throw std::runtime_error("scene " + name + " did not load:\n" + log);
        }
        return *engine;
    }

    void frames(int count, float dt = kFrame) {
        for (int i = 0; i < count; ++i) engine->frame(dt);
    }

    GameObject& object(const std::string& name) const {
        GameObject* o = engine->world().findIncludingInactive(name);
        if (!o) throw std::runtime_error("no object named " + name);
        return *o;
    }
    template <class T>
    T& component(const std::string& objectName) const {
        T* c = object(objectName).getComponent<T>();
        if (!c) throw std::runtime_error("no such component on " + objectName);
        return *c;
    }
    // Queues a press of the button on the object; it runs at the next frame's input moment.
    void press(const std::string& objectName) { engine->queuePress(component<Button>(objectName)); }
    // Log lines that contain the text.
    size_t logLinesWith(const std::string& text) const {
        size_t n = 0;
        for (const auto& l : engine->log().lines()) n += l.find(text) != std::string::npos;
        return n;
    }

    SceneFolder folder;
    std::unique_ptr<Engine> engine;
};

}  // namespace av::test

