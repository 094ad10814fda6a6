#pragma once
// Small workshops built in code for the customisation tests: a quiet headless engine with its
// settings in memory, and helpers for the objects, labels and buttons the shops point at.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/app/Engine.hpp"
#include "platform/render/MaterialAsset.hpp"
#include "platform/render/Renderer.hpp"
#include "platform/render/TextureAsset.hpp"
#include "platform/schema/ComponentRegistry.hpp"
#include "platform/ui/Button.hpp"
#include "platform/ui/Widgets.hpp"
#include "state/DataGame.hpp"

namespace av::test {

class CustomisationTest : public ::testing::Test {
protected:
    CustomisationTest() {
        resetSharedState();
        EngineOptions options;
        options.echoLog = false;
        options.locale = "pt_BR";
        options.configFile = "";
        engine = std::make_unique<Engine>(options);
    }
    ~CustomisationTest() override { resetSharedState(); }

    World& world() { return engine->world(); }
    SettingsStore& store() { return engine->store(); }

    GameObject& make(const std::string& name, GameObject* parent = nullptr, bool active = true) {
        GameObject& o = world().createObject(name);
        if (parent) o.setParent(parent, false);
        o.setActive(active);
        return o;
    }
    Button& button(const std::string& name, GameObject* parent = nullptr) {
        return make(name, parent).addComponent<Button>();
    }
    Text& label(const std::string& name) { return make(name).addComponent<Text>(); }
    // Objects named prefix0, prefix1, ... under a parent object of that prefix.
    std::vector<Ref<GameObject>> objects(const std::string& prefix, int count, bool active = true) {
        GameObject& parent = make(prefix + "s");
        std::vector<Ref<GameObject>> out;
        for (int i = 0; i < count; ++i) out.push_back(make(prefix + std::to_string(i), &parent, active).ref());
        return out;
    }
    Material& material(const std::string& name, float metallic) {
        auto& asset = make(name).addComponent<MaterialAsset>();
        asset.material().setFloat("_Metallic", metallic);
        return asset.material();
    }
    Renderer& renderer(const std::string& name, Material& shared) {
        auto& r = make(name).addComponent<Renderer>();
        r.sharedMaterial = Ref<Material>(&shared);
        return r;
    }
    std::vector<Ref<Texture>> textures(const std::string& prefix, int count) {
        std::vector<Ref<Texture>> out;
        for (int i = 0; i < count; ++i)
            out.push_back(Ref<Texture>(&make(prefix + std::to_string(i)).addComponent<TextureAsset>().texture()));
        return out;
    }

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
