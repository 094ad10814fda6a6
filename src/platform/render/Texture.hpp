#pragma once
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/math/Math.hpp"
#include "platform/scene/Ref.hpp"
#include "platform/schema/FieldCodec.hpp"

namespace av {

class GameObject;

// RGBA, 8 bits a channel, row 0 at the top (as PNG files store it).
struct Image {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> rgba;

    bool empty() const { return width == 0 || height == 0; }
    // Colour of one pixel, 0..1 a channel; std::out_of_range outside the image.
    Vec4 pixel(int x, int y) const;
};

enum class TexturePattern { Solid, Stripes, Checks, Gradient, Noise, Tiles, Windows, ShopFront };
// The direction in which stripes follow each other and gradients change.
enum class TextureAxis { X, Y };

// A texture made in code, as a scene file describes it:
//   solid     the first colour everywhere
//   stripes   `count` bands along `axis`, the colours in turn
//   checks    `count` squares across, the colours in turn on a checkerboard
//   gradient  the colours spread evenly along `axis`, blended between neighbours
//   noise     smooth blotches `count` across blended between the colours, with a fine grain
//             (asphalt, grass); it repeats seamlessly
//   tiles     `count` square tiles across in the first colour, each a little lighter or
//             darker, with joints in the second (pavement)
//   windows   one bay of a facade: wall (first colour) round a window of glass (second) with
//             `count` panes and a sill and frame (third)
//   shopfront a shop's ground floor: a sign band (first colour) over a shop window (second)
//             and a door (third)
// The last two read row 0 as the bottom, as a surface tiled in world metres lays them.
struct TextureDescription {
    TexturePattern pattern = TexturePattern::Solid;
    std::vector<Vec4> colors;  // none: white (and black for stripes and checks)
    int count = 8;
    int width = 64;
    int height = 64;
    TextureAxis axis = TextureAxis::Y;

    static constexpr int kMaxSize = 4096;
};

Image makeImage(const TextureDescription& description);
// A PNG file; false with the reason when it cannot be read.
bool readPng(const std::filesystem::path& file, Image& out, std::string& error);

// A texture: a name and its image. Made from a description or read from a PNG.
class Texture : public Object {
public:
    explicit Texture(std::string name = "Texture") : name_(std::move(name)) {}

    const std::string& name() const { return name_; }
    void setName(std::string name) { name_ = std::move(name); }

    // Made when first asked for, so a headless run that never draws never builds pixels.
    const Image& image() const;
    int width() const { return image().width; }
    int height() const { return image().height; }

    void describe(const TextureDescription& description);
    const TextureDescription& description() const { return description_; }
    void setImage(Image image);
    bool fromFile() const { return fromFile_; }
    // Changes each time the pixels change, so a drawing layer knows when to upload again.
    uint64_t revision() const { return revision_; }

    // The scene object that holds this texture (its asset object), for references.
    GameObject* holder() const { return holder_; }
    void setHolder(GameObject* holder) { holder_ = holder; }

private:
    std::string name_;
    TextureDescription description_;
    mutable Image image_;
    mutable bool stale_ = true;
    bool fromFile_ = false;
    uint64_t revision_ = 1;
    GameObject* holder_ = nullptr;
};

// A field holding a texture reads "@id#Texture": the texture of that object's Texture asset
// component. Declared with the type, so every field of this type reads it the same way.
template <>
struct FieldCodec<Ref<Texture>> {
    static constexpr bool reference = true;
    static std::string name() { return "texture reference \"@id#Texture\""; }
    static void read(const Json& j, Ref<Texture>& v, ReadContext& ctx);
    static Json write(const Ref<Texture>&) { return nullptr; }
    static GameObject* target(const Ref<Texture>& v) { return v.tryGet() ? v.tryGet()->holder() : nullptr; }
};

}  // namespace av
