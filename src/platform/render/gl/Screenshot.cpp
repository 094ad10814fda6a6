/*
 * Reads the framebuffer into an image, writes images as PNG and picks an unused file name from the
 * local time.
 */
#include "platform/render/gl/Screenshot.hpp"

#include <stb_image_write.h>

#include <algorithm>
#include <ctime>
#include <system_error>

#include "platform/render/gl/Gl.hpp"

namespace av {

Image readFramebuffer(int width, int height) {
    Image image;
    image.width = width;
    image.height = height;
    std::vector<uint8_t> rows(static_cast<size_t>(width) * height * 4);
    // Rows are packed without padding, to match the stride used below; the setting stays in force
    // afterwards.
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, rows.data());
    image.rgba.resize(rows.size());
    const size_t stride = static_cast<size_t>(width) * 4;
    // GL returns the bottom row first: with height 3, image row 0 comes from row 2.
    for (int y = 0; y < height; ++y)
        std::copy_n(rows.data() + (height - 1 - y) * stride, stride, image.rgba.data() + y * stride);
    // Drawing can leave alpha below 255, which would make the PNG see-through.
    for (size_t i = 3; i < image.rgba.size(); i += 4) image.rgba[i] = 255;
    return image;
}

bool writePng(const Image& image, const std::filesystem::path& file, std::string& error) {
    if (image.empty()) {
        error = "nothing to write";
        return false;
    }
    std::error_code ec;
    // The error code is not looked at, since a folder that could not be made shows up as a failed
    // write below.
    if (file.has_parent_path()) std::filesystem::create_directories(file.parent_path(), ec);
    if (!stbi_write_png(file.string().c_str(), image.width, image.height, 4, image.rgba.data(), image.width * 4)) {
        error = "cannot write " + file.string();
        return false;
    }
    return true;
}

std::filesystem::path screenshotName(const std::filesystem::path& folder) {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &local);
    std::filesystem::path file = folder / (std::string("avenida-") + stamp + ".png");
    // Pictures taken within the same second get -2, -3 and so on.
    for (int n = 2; std::filesystem::exists(file); ++n)
        file = folder / (std::string("avenida-") + stamp + "-" + std::to_string(n) + ".png");
    return file;
}

}  // namespace av
