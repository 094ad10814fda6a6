#include "platform/render/Texture.hpp"

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include <stb_image.h>

namespace av {

namespace {

uint8_t toByte(float c) { return static_cast<uint8_t>(std::lround(std::clamp(c, 0.0f, 1.0f) * 255.0f)); }

void put(Image& image, int x, int y, const Vec4& c) {
    uint8_t* p = &image.rgba[(static_cast<size_t>(y) * image.width + x) * 4];
    p[0] = toByte(c.r), p[1] = toByte(c.g), p[2] = toByte(c.b), p[3] = toByte(c.a);
}

std::vector<Vec4> paletteOf(const TextureDescription& d) {
    if (!d.colors.empty()) return d.colors;
    if (d.pattern == TexturePattern::Stripes || d.pattern == TexturePattern::Checks)
        return {Vec4(1.0f), Vec4(0.0f, 0.0f, 0.0f, 1.0f)};
    return {Vec4(1.0f)};
}

Vec4 gradientAt(const std::vector<Vec4>& colours, float t) {
    if (colours.size() == 1) return colours[0];
    const float at = std::clamp(t, 0.0f, 1.0f) * static_cast<float>(colours.size() - 1);
    const size_t i = std::min(static_cast<size_t>(at), colours.size() - 2);
    return glm::mix(colours[i], colours[i + 1], at - static_cast<float>(i));
}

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
                    c = colours[static_cast<size_t>(static_cast<long long>(along) * count / extent) % n];
                    break;
                case TexturePattern::Checks: {
                    // Square cells: `count` across the width, as many rows as fit the height.
                    const int cell = std::max(1, image.width / count);
                    c = colours[static_cast<size_t>(x / cell + y / cell) % n];
                    break;
                }
                case TexturePattern::Gradient:
                    c = gradientAt(colours, extent == 1 ? 0.0f : static_cast<float>(along) / static_cast<float>(extent - 1));
                    break;
            }
            put(image, x, y, c);
        }
    }
    return image;
}

bool readPng(const std::filesystem::path& file, Image& out, std::string& error) {
    int w = 0, h = 0, channels = 0;
    stbi_uc* data = stbi_load(file.string().c_str(), &w, &h, &channels, 4);
    if (!data) {
        const char* why = stbi_failure_reason();
        error = why ? why : "unreadable image";
        return false;
    }
    out.width = w;
    out.height = h;
    out.rgba.assign(data, data + static_cast<size_t>(w) * h * 4);
    stbi_image_free(data);
    return true;
}

const Image& Texture::image() const {
    if (stale_ && !fromFile_) image_ = makeImage(description_);
    stale_ = false;
    return image_;
}

void Texture::describe(const TextureDescription& description) {
    description_ = description;
    fromFile_ = false;
    stale_ = true;
    ++revision_;
}

void Texture::setImage(Image image) {
    image_ = std::move(image);
    fromFile_ = true;
    stale_ = false;
    ++revision_;
}

}  // namespace av
