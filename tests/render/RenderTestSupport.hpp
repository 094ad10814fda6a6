#pragma once
// A temporary game folder (scenes/, scenes/prefabs/, assets/) and a quiet engine on it.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "platform/app/Engine.hpp"
#include "platform/io/SceneLoader.hpp"
#include "platform/schema/ComponentRegistry.hpp"

namespace av::test {

namespace fs = std::filesystem;

class GameFolder {
public:
    GameFolder() {
        std::string pattern = (fs::temp_directory_path() / "avenida-render-XXXXXX").string();
        if (!mkdtemp(pattern.data())) throw std::runtime_error("mkdtemp failed");
        root_ = pattern;
        fs::create_directories(root_ / "scenes" / "prefabs");
        fs::create_directories(root_ / "assets");
    }
    ~GameFolder() {
        std::error_code ec;
        fs::remove_all(root_, ec);
    }
    GameFolder(const GameFolder&) = delete;
    GameFolder& operator=(const GameFolder&) = delete;

    fs::path scenes() const { return root_ / "scenes"; }
    fs::path assets() const { return root_ / "assets"; }

private:
    fs::path root_;
};

class RenderTest : public ::testing::Test {
protected:
    RenderTest() {
        resetSharedState();
        EngineOptions options;
        options.echoLog = false;
        options.configFile = "";
        options.sceneFolder = folder.scenes();
        engine = std::make_unique<Engine>(options);
    }

    // Loads scene text into the world; false with the loader's error.
    bool load(const std::string& objects, std::string& error) {
        SceneLoader loader(engine->world(), folder.scenes() / "prefabs");
        return loader.loadText("{\"objects\": [" + objects + "]}", "test.json", error);
    }
    void loadOrFail(const std::string& objects) {
        std::string error;
        ASSERT_TRUE(load(objects, error)) << error;
    }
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

    GameFolder folder;
    std::unique_ptr<Engine> engine;
};

}  // namespace av::test
