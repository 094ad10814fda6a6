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
#include "support/GameRegistry.hpp"
#include "support/QuietGame.hpp"

namespace av::test {

class CustomisationTest : public QuietGame {
protected:
    SettingsStore& store() { return engine->store(); }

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
};

}  // namespace av::test
