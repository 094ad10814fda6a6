#pragma once
#include <filesystem>
#include <string>
#include <vector>

#include "platform/render/RenderFields.hpp"
#include "platform/render/Texture.hpp"
#include "platform/scene/Component.hpp"

namespace av {

// A texture authored in a scene file, held by an asset object. Either a small description
//   {"type": "Texture", "pattern": "stripes", "colors": ["#ffffff", "#1040c0"], "count": 6}
// or a PNG file under the game's assets/ folder:
//   {"type": "Texture", "file": "roupas/camisa.png"}
// Other fields name it "@id#Texture". A file that cannot be read fails the scene load.
class TextureAsset : public Component {
public:
    static void describe(Schema<TextureAsset>& s);

    TexturePattern pattern = TexturePattern::Solid;
    std::vector<Vec4> colors;
    int count = 8;
    int width = 64;
    int height = 64;
    TextureAxis axis = TextureAxis::Y;
    std::string file;

    void onCreate() override;
    Texture& texture() { return texture_; }
    TextureDescription description() const;

    // assets/ beside the scene folder (scenes/ and assets/ share the game's folder).
    static std::filesystem::path assetFolder(const std::filesystem::path& sceneFolder);

private:
    Texture texture_;
};

}  // namespace av
