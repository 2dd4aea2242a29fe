/*
 * Reads single pixels and moves images to and from PNG files through stb. Memory holds the bottom
 * row first and files the top row first, so both saving and loading flip the rows.
 */
#include "engine/render/Image.h"

#include <stb_image.h>
#include <stb_image_write.h>

#include <cstring>

#include "engine/core/Log.h"

namespace engine {

Color Image::GetPixel(int x, int y) const
{
    // The buffer is checked too, since the public fields can disagree. Widening to size_t before
    // multiplying keeps large sizes from overflowing int.
    if (x < 0 || y < 0 || x >= width || y >= height ||
        rgba.size() < static_cast<size_t>(width) * height * 4) {
        return Color(0.f);
    }
    // At width 4, pixel (1, 2) starts at byte (2 * 4 + 1) * 4 = 36.
    const uint8_t* p = &rgba[(static_cast<size_t>(y) * width + x) * 4];
    return Color(p[0], p[1], p[2], p[3]) / 255.f;
}

bool Image::SavePNG(const std::string& path) const
{
    if (empty() || rgba.size() != static_cast<size_t>(width) * height * 4) {
        Log::Error("SavePNG '" + path + "': no pixels to write");
        return false;
    }
    // Our rows run bottom-up; flipping on write keeps the picture upright without a copy.
    stbi_flip_vertically_on_write(1);
    const int ok = stbi_write_png(path.c_str(), width, height, 4, rgba.data(), width * 4);
    // The flip flag is stb's own state and outlives the call, so it is reset for other writers.
    stbi_flip_vertically_on_write(0);
    if (!ok) {
        Log::Error("SavePNG '" + path + "': the file could not be written");
        return false;
    }
    return true;
}

Image Image::LoadPNG(const std::string& path)
{
    int width = 0, height = 0, channels = 0;
    // The final 4 makes stb return RGBA whatever channels the file has.
    stbi_uc* pixels = stbi_load(path.c_str(), &width, &height, &channels, 4);
    if (!pixels) {
        Log::Error("LoadPNG '" + path +
                   "': " + (stbi_failure_reason() ? stbi_failure_reason() : "unreadable"));
        return {};
    }
    Image image{width, height, std::vector<uint8_t>(static_cast<size_t>(width) * height * 4)};
    const size_t row = static_cast<size_t>(width) * 4;
    // With height 3, file row 0 lands in row 2.
    for (int y = 0; y < height; ++y)
        std::memcpy(&image.rgba[static_cast<size_t>(height - 1 - y) * row],
                    pixels + static_cast<size_t>(y) * row, row);
    stbi_image_free(pixels);
    return image;
}

}  // namespace engine
