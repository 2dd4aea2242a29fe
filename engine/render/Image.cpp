#include "engine/render/Image.h"

#include <stb_image_write.h>

#include "engine/core/Log.h"

namespace engine {

Color Image::GetPixel(int x, int y) const
{
    if (x < 0 || y < 0 || x >= width || y >= height ||
        rgba.size() < static_cast<size_t>(width) * height * 4) {
        return Color(0.f);
    }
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
    stbi_flip_vertically_on_write(0);
    if (!ok) {
        Log::Error("SavePNG '" + path + "': the file could not be written");
        return false;
    }
    return true;
}

}  // namespace engine
