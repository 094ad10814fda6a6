/*
 * Carries the texture fields of a scene file over to the live Texture the component holds. The
 * schema pairs each field with a hook: those for the pattern, colours, count, size and axis pass
 * the whole description on again, while the one for the file loads a PNG over it. onCreate ties
 * the texture to its game object and describes it from the field values at that moment.
 */
#include "platform/render/TextureAsset.hpp"

#include "platform/app/Engine.hpp"
#include "platform/scene/GameObject.hpp"

namespace av {

namespace {

void describeAgain(TextureAsset& t, ReadContext&) {
    // A named file wins: once one is set, a change to the pattern or size leaves the loaded image
    // alone.
    if (t.file.empty()) t.texture().describe(t.description());
}

void checkSize(int value, const char* what, ReadContext& ctx) {
    if (value < 1 || value > TextureDescription::kMaxSize)
        ctx.fail(std::string(what) + " must be 1 to " + std::to_string(TextureDescription::kMaxSize) + ", got " +
                 std::to_string(value));
}

void readFile(TextureAsset& t, ReadContext& ctx) {
    const std::filesystem::path relative(t.file);
    // The two dots are looked for anywhere in the text, so a name like "a..b.png" is turned down
    // as well. An empty string is an error here, not a way back to the pattern.
    if (t.file.empty() || relative.is_absolute() || t.file.find("..") != std::string::npos)
        ctx.fail("a texture file is a path inside assets/, got '" + t.file + "'");
    const auto path = TextureAsset::assetFolder(t.engine().options().sceneFolder) / relative;
    Image image;
    std::string error;
    if (!readPng(path, image, error)) ctx.fail("cannot read texture " + path.string() + ": " + error);
    t.texture().setImage(std::move(image));
}

}  // namespace

void TextureAsset::describe(Schema<TextureAsset>& s) {
    s.field("pattern", &TextureAsset::pattern);
    afterRead<TextureAsset>(s, describeAgain);
    s.field("colors", &TextureAsset::colors);
    afterRead<TextureAsset>(s, describeAgain);
    s.field("count", &TextureAsset::count);
    afterRead<TextureAsset>(s, [](TextureAsset& t, ReadContext& ctx) {
        // The range check comes before the description is passed on, here and for width and
        // height.
        if (t.count < 1) ctx.fail("count must be at least 1, got " + std::to_string(t.count));
        describeAgain(t, ctx);
    });
    s.field("width", &TextureAsset::width);
    afterRead<TextureAsset>(s, [](TextureAsset& t, ReadContext& ctx) {
        checkSize(t.width, "width", ctx);
        describeAgain(t, ctx);
    });
    s.field("height", &TextureAsset::height);
    afterRead<TextureAsset>(s, [](TextureAsset& t, ReadContext& ctx) {
        checkSize(t.height, "height", ctx);
        describeAgain(t, ctx);
    });
    s.field("axis", &TextureAsset::axis);
    afterRead<TextureAsset>(s, describeAgain);
    s.field("file", &TextureAsset::file);
    afterRead<TextureAsset>(s, readFile);
}

void TextureAsset::onCreate() {
    texture_.setHolder(&gameObject());
    texture_.setName(gameObject().name());
    texture_.describe(description());
}

TextureDescription TextureAsset::description() const {
    TextureDescription d;
    d.pattern = pattern;
    d.colors = colors;
    d.count = count;
    d.width = width;
    d.height = height;
    d.axis = axis;
    return d;
}

std::filesystem::path TextureAsset::assetFolder(const std::filesystem::path& sceneFolder) {
    // Works on the text of the path alone. "game/scenes/" loses its slash, then its last part, and
    // gives "game/assets"; a bare "scenes" gives "assets".
    std::filesystem::path folder = sceneFolder.lexically_normal();
    if (!folder.has_filename()) folder = folder.parent_path();  // "scenes/" as well as "scenes"
    return folder.parent_path() / "assets";
}

}  // namespace av
