/*
 * Paints an image from a description, or reads one from a file, and keeps a texture's pixels in
 * step with its source. makeImage() picks a palette, works out one colour per pixel by pattern and
 * packs it into four bytes. A Texture given a description only marks itself stale, and the next
 * image() call paints; setImage() stores finished pixels, which stay until they are replaced or a
 * new description arrives.
 */
#include "platform/render/Texture.hpp"

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include <stb_image.h>

namespace av {

namespace {

// Clamped first, because a colour brightened past 1 would not fit a byte. 0.5 gives 127.5, which
// rounds to 128.
uint8_t toByte(float c) { return static_cast<uint8_t>(std::lround(std::clamp(c, 0.0f, 1.0f) * 255.0f)); }

void put(Image& image, int x, int y, const Vec4& c) {
    // Rows lie one after another, four bytes a pixel: in an image 64 wide, pixel (3, 2) starts at
    // byte (2 * 64 + 3) * 4 = 524.
    uint8_t* p = &image.rgba[(static_cast<size_t>(y) * image.width + x) * 4];
    p[0] = toByte(c.r), p[1] = toByte(c.g), p[2] = toByte(c.b), p[3] = toByte(c.a);
}

// Never returns an empty list; colours[0], the modulo by the colour count and the size() - 1 below
// depend on that.
std::vector<Vec4> paletteOf(const TextureDescription& d) {
    if (!d.colors.empty()) return d.colors;
    if (d.pattern == TexturePattern::Stripes || d.pattern == TexturePattern::Checks)
        return {Vec4(1.0f), Vec4(0.0f, 0.0f, 0.0f, 1.0f)};
    if (d.pattern == TexturePattern::Windows || d.pattern == TexturePattern::ShopFront)
        return {Vec4(0.85f, 0.82f, 0.76f, 1.0f), Vec4(0.25f, 0.33f, 0.42f, 1.0f), Vec4(0.45f, 0.45f, 0.45f, 1.0f)};
    if (d.pattern == TexturePattern::Noise) return {Vec4(0.4f, 0.4f, 0.4f, 1.0f), Vec4(0.6f, 0.6f, 0.6f, 1.0f)};
    if (d.pattern == TexturePattern::Tiles) return {Vec4(0.75f, 0.74f, 0.70f, 1.0f), Vec4(0.55f, 0.54f, 0.52f, 1.0f)};
    return {Vec4(1.0f)};
}

Vec4 gradientAt(const std::vector<Vec4>& colours, float t) {
    // A single colour has to leave here, as size() - 2 below would wrap round to a huge number.
    if (colours.size() == 1) return colours[0];
    const float at = std::clamp(t, 0.0f, 1.0f) * static_cast<float>(colours.size() - 1);
    // With three colours, t = 0.75 gives at = 1.5, halfway between the second and third. At t = 1
    // the cap keeps i + 1 inside the list and the blend lands wholly on the last colour.
    const size_t i = std::min(static_cast<size_t>(at), colours.size() - 2);
    return glm::mix(colours[i], colours[i + 1], at - static_cast<float>(i));
}

// A repeatable hash of a lattice point: the same texture every run.
float hash(int x, int y, int seed) {
    // Computed in unsigned numbers, where overflow wraps by definition; in int it would be
    // undefined.
    uint32_t h = static_cast<uint32_t>(x) * 374761393u + static_cast<uint32_t>(y) * 668265263u +
                 static_cast<uint32_t>(seed) * 2246822519u;
    h = (h ^ (h >> 13)) * 1274126177u;
    return static_cast<float>((h ^ (h >> 16)) & 0xffffu) / 65535.0f;
}

// Value noise with `cells` lattice cells across, wrapping so the texture tiles.
float valueNoise(float u, float v, int cells, int seed) {
    const float x = u * cells, y = v * cells;
    const int x0 = static_cast<int>(std::floor(x)), y0 = static_cast<int>(std::floor(y));
    const float fx = x - x0, fy = y - y0;
    // Smooth weights whose slope is zero at both ends, so no creases show along the cell borders:
    // fx = 0.25 gives about 0.156.
    const float sx = fx * fx * (3 - 2 * fx), sy = fy * fy * (3 - 2 * fy);
    // Indices wrap round `cells`: with 8 cells, column 8 reads column 0, so the right edge meets
    // the left. Adding `cells` before the second modulo brings negative indices into range too.
    auto at = [&](int i, int j) { return hash(((i % cells) + cells) % cells, ((j % cells) + cells) % cells, seed); };
    const float top = at(x0, y0) + (at(x0 + 1, y0) - at(x0, y0)) * sx;
    const float bottom = at(x0, y0 + 1) + (at(x0 + 1, y0 + 1) - at(x0, y0 + 1)) * sx;
    return top + (bottom - top) * sy;
}

// A palette shorter than the pattern asks for repeats its last colour.
Vec4 colourAt(const std::vector<Vec4>& colours, size_t i) { return colours[std::min(i, colours.size() - 1)]; }

Vec4 shade(const Vec4& c, float by) { return Vec4(glm::clamp(Vec3(c) * by, Vec3(0.0f), Vec3(1.0f)), c.a); }

// The upper end is excluded, so two ranges that meet do not both claim the border.
bool inside(float v, float from, float to) { return v >= from && v < to; }

}  // namespace

Vec4 Image::pixel(int x, int y) const {
    if (x < 0 || y < 0 || x >= width || y >= height)
        throw std::out_of_range("pixel " + std::to_string(x) + "," + std::to_string(y) + " of a " +
                                std::to_string(width) + "x" + std::to_string(height) + " image");
    const uint8_t* p = &rgba[(static_cast<size_t>(y) * width + x) * 4];
    return Vec4(p[0], p[1], p[2], p[3]) / 255.0f;
}

Image makeImage(const TextureDescription& d) {
    Image image;
    // At least one pixel each way, so the divisions by width and height below never meet a zero.
    image.width = std::clamp(d.width, 1, TextureDescription::kMaxSize);
    image.height = std::clamp(d.height, 1, TextureDescription::kMaxSize);
    image.rgba.resize(static_cast<size_t>(image.width) * image.height * 4);
    const std::vector<Vec4> colours = paletteOf(d);
    const int count = std::max(1, d.count);
    const size_t n = colours.size();
    for (int y = 0; y < image.height; ++y) {
        for (int x = 0; x < image.width; ++x) {
            const int along = d.axis == TextureAxis::X ? x : y;
            const int extent = d.axis == TextureAxis::X ? image.width : image.height;
            Vec4 c = colours[0];
            switch (d.pattern) {
                case TexturePattern::Solid: break;
                case TexturePattern::Stripes:
                    // Widened because a large `count` times a pixel position can overflow an int.
                    // With 64 pixels and 8 bands, pixel 20 falls in band 20 * 8 / 64 = 2 and takes
                    // the third colour, or the first of two.
                    c = colours[static_cast<size_t>(static_cast<long long>(along) * count / extent) % n];
                    break;
                case TexturePattern::Checks: {
                    // Square cells: `count` across the width, as many rows as fit the height.
                    const int cell = std::max(1, image.width / count);
                    // Cells are whole pixels, rounded down: 60 pixels and 8 squares give cells of
                    // 7 and a narrower ninth one. At 64 pixels and 8 squares, pixel (20, 9) sums 2
                    // + 1 = 3 and takes the second of two colours.
                    c = colours[static_cast<size_t>(x / cell + y / cell) % n];
                    break;
                }
                case TexturePattern::Gradient:
                    // Divides by extent - 1 so that the last pixel reaches the last colour
                    // exactly; a single pixel would make that a division by zero.
                    c = gradientAt(colours, extent == 1 ? 0.0f : static_cast<float>(along) / static_cast<float>(extent - 1));
                    break;
                case TexturePattern::Noise: {
                    const float u = (x + 0.5f) / image.width, v = (y + 0.5f) / image.height;
                    // Broad blotches plus a layer four times as fine; the weights add up to 1, so
                    // the sum stays within 0..1.
                    const float blotch = 0.65f * valueNoise(u, v, count, 1) + 0.35f * valueNoise(u, v, count * 4, 2);
                    const float grain = hash(x, y, 3) - 0.5f;
                    // Stretches the contrast about the middle: a blotch under about 0.115 is
                    // wholly the first colour, one over about 0.885 wholly the last. The grain
                    // then varies brightness by up to 6% either way.
                    c = shade(gradientAt(colours, blotch * 1.3f - 0.15f), 1.0f + 0.12f * grain);
                    break;
                }
                case TexturePattern::Tiles: {
                    // Kept as a fraction so that exactly `count` tiles fill the width; rows use
                    // the same size, which keeps the tiles square.
                    const float cell = static_cast<float>(image.width) / count;
                    const int tx = static_cast<int>(x / cell), ty = static_cast<int>(y / cell);
                    const float fx = x - tx * cell, fy = y - ty * cell;
                    // At least one pixel, or joints would vanish on small tiles: a cell of 8
                    // pixels would otherwise get 0.57.
                    const float joint = std::max(1.0f, cell / 14.0f);
                    // Only the low-x and low-y edges carry a joint, so neighbouring tiles share
                    // one. Inside, hash(tx, ty) gives the whole tile one brightness and hash(x, y)
                    // adds a faint grain.
                    if (fx < joint || fy < joint)
                        c = colourAt(colours, 1);
                    else
                        c = shade(colours[0], 0.92f + 0.16f * hash(tx, ty, 4) + 0.04f * (hash(x, y, 5) - 0.5f));
                    break;
                }
                case TexturePattern::Windows: {
                    // u across the bay, v up it.
                    const float u = (x + 0.5f) / image.width, v = (y + 0.5f) / image.height;
                    const Vec4 wall = shade(colours[0], 1.0f + 0.05f * (hash(x, y, 6) - 0.5f));
                    const Vec4 frame = colourAt(colours, 2);
                    // Painted back to front, each step covering the one before: wall, sill, frame,
                    // glass, reflection.
                    c = wall;
                    if (inside(u, 0.2f, 0.8f) && inside(v, 0.22f, 0.26f)) c = shade(frame, 1.15f);  // the sill
                    if (inside(u, 0.24f, 0.76f) && inside(v, 0.26f, 0.84f)) {
                        c = frame;
                        const float pane = (u - 0.27f) / 0.46f * static_cast<float>(count);
                        // `pane` runs from 0 to `count` across the glass, and a bar stands at each
                        // whole number between. The distance is scaled back to u, so bars stay
                        // 0.024 wide whatever the count; two panes put one bar at u = 0.5. The
                        // last two tests leave out the outer edges, where the frame already is.
                        const bool mullion = count > 1 && std::fabs(pane - std::round(pane)) * 0.46f / count < 0.012f &&
                                             pane > 0.1f && pane < count - 0.1f;
                        if (inside(u, 0.27f, 0.73f) && inside(v, 0.29f, 0.81f) && !mullion) {
                            // Lighter towards the top, where the glass shows the sky.
                            c = shade(colourAt(colours, 1), 0.8f + 0.5f * (v - 0.29f) / 0.52f);
                            // A slanted streak of brighter glass, centred on u = 0.37 at the
                            // bottom and moving right as v rises.
                            if (std::fabs((u - 0.27f) - (v - 0.29f) * 0.6f - 0.1f) < 0.03f) c = shade(c, 1.25f);
                        }
                    }
                    break;
                }
                case TexturePattern::ShopFront: {
                    const float u = (x + 0.5f) / image.width, v = (y + 0.5f) / image.height;
                    const Vec4 frame = colourAt(colours, 2);
                    // Starts as the sign band everywhere; the steps below cover it from back to
                    // front, so their order matters.
                    c = colours[0];
                    if (v < 0.78f) c = shade(frame, 0.8f);
                    if (v < 0.74f && v > 0.04f && inside(u, 0.04f, 0.62f))
                        c = shade(colourAt(colours, 1), 0.75f + 0.55f * v);  // the shop window
                    if (v < 0.7f && inside(u, 0.7f, 0.94f)) c = frame;  // the door
                    if (v < 0.66f && inside(u, 0.73f, 0.91f)) c = shade(colourAt(colours, 1), 0.6f + 0.4f * v);
                    // Splits the width into 24 steps and fills the first 60% of each, which leaves
                    // a row of separate blocks.
                    if (v >= 0.78f && inside(v, 0.84f, 0.94f) && inside(u, 0.1f, 0.9f) &&
                        std::fmod(u * 24.0f, 1.0f) < 0.6f)
                        c = shade(colours[0], 1.35f);  // the sign's lettering, far off
                    break;
                }
            }
            put(image, x, y, c);
        }
    }
    return image;
}

bool readPng(const std::filesystem::path& file, Image& out, std::string& error) {
    int w = 0, h = 0, channels = 0;
    // The 4 asks for RGBA whatever channels the file holds, so the buffer is always w * h * 4
    // bytes; `channels` receives the file's own count.
    stbi_uc* data = stbi_load(file.string().c_str(), &w, &h, &channels, 4);
    if (!data) {
        const char* why = stbi_failure_reason();
        // `out` is left untouched on failure.
        error = why ? why : "unreadable image";
        return false;
    }
    out.width = w;
    out.height = h;
    out.rgba.assign(data, data + static_cast<size_t>(w) * h * 4);
    // The buffer belongs to stb and is released only after its bytes have been copied.
    stbi_image_free(data);
    return true;
}

const Image& Texture::image() const {
    // Pixels given through setImage() are never painted over from the description.
    if (stale_ && !fromFile_) image_ = makeImage(description_);
    stale_ = false;
    return image_;
}

void Texture::describe(const TextureDescription& description) {
    description_ = description;
    fromFile_ = false;
    // Painting waits for image(), so several descriptions in a row cost one painting at most.
    stale_ = true;
    ++revision_;
}

void Texture::setImage(Image image) {
    // The description is left as it was, so description() does not tell what these pixels show;
    // fromFile() tells the two cases apart.
    image_ = std::move(image);
    fromFile_ = true;
    stale_ = false;
    ++revision_;
}

}  // namespace av
