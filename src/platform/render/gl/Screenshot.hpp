#pragma once
// Pictures of what the window shows, as PNG files.
#include <filesystem>
#include <string>

#include "platform/render/Texture.hpp"

namespace av {

// The bound framebuffer's colour, row 0 at the top, fully opaque.
Image readFramebuffer(int width, int height);
// False with the reason when the file cannot be written.
bool writePng(const Image& image, const std::filesystem::path& file, std::string& error);
// "avenida-20260314-153012.png" in folder, with a number added when that name is taken.
std::filesystem::path screenshotName(const std::filesystem::path& folder);

}  // namespace av
