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
#include "support/GameRegistry.hpp"
#include "support/QuietGame.hpp"
#include "support/TempFolder.hpp"

namespace av::test {

namespace fs = std::filesystem;

struct GameFolder : TempFolder {
    GameFolder() : TempFolder("avenida-render") {
        fs::create_directories(scenes() / "prefabs");
        fs::create_directories(assets());
    }
    fs::path scenes() const { return path() / "scenes"; }
    fs::path assets() const { return path() / "assets"; }
};

// The folder comes first, so that the game can start on it.
struct WithGameFolder {
    GameFolder folder;
};

class RenderTest : protected WithGameFolder, public QuietGame {
protected:
    RenderTest() : QuietGame(folder.scenes(), "") {}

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
};

}  // namespace av::test
