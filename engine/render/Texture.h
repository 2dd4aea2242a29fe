#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/math/Math.h"

namespace engine {

enum class FilterMode : uint8_t { Point, Bilinear };
enum class WrapMode : uint8_t { Repeat, Clamp };
// Rgba8: four bytes a pixel. Alpha8: one byte of coverage a pixel, read as white with that alpha
// (glyph atlases), a quarter of the memory.
enum class TextureFormat : uint8_t { Rgba8, Alpha8 };

// An image generated in code. Row 0 is the bottom row (uv v = 0), like the GL convention.
// Backends upload it again whenever version() changes. The pixels may come from a source function,
// run on the first read only (so a picture nobody draws costs nothing), and the copy in memory may
// then be released once a backend holds it; the next read makes it again.
class Texture {
public:
    // Sizes below 1 are raised to 1 with an error; the pixels start as transparent black.
    Texture(int width, int height, std::string name = {}, TextureFormat format = TextureFormat::Rgba8);

    const std::string& name() const { return name_; }
    void SetName(std::string name) { name_ = std::move(name); }
    int width() const { return width_; }
    int height() const { return height_; }
    TextureFormat format() const { return format_; }
    int bytesPerPixel() const { return format_ == TextureFormat::Rgba8 ? 4 : 1; }

    // Colours are 0..1 per channel, clamped. Coordinates outside the image are ignored (Get reads 0).
    void SetPixel(int x, int y, Color color);
    Color GetPixel(int x, int y) const;
    void Fill(Color color);
    // Rows of width() * bytesPerPixel() bytes, bottom row first; a wrong size is refused with an error.
    void SetPixels32(std::vector<uint8_t> rgba);
    // The rows as stored (width() * bytesPerPixel() bytes each), made by the source if need be.
    const std::vector<uint8_t>& pixels32() const;

    // Pixels made on first need by `source` (rows as SetPixels32 takes them) instead of now; replaces
    // what was set before. A source that gives the wrong size leaves transparent black, with an error.
    using PixelSource = std::function<std::vector<uint8_t>()>;
    void SetPixelSource(PixelSource source);
    // Frees the copy in memory when a source can make it again (a backend calls this after upload);
    // otherwise does nothing.
    void ReleasePixels() const;
    // Whether the pixels are in memory now.
    bool HasPixelsInMemory() const { return !pending_; }

    FilterMode filterMode() const { return filter_; }
    void SetFilterMode(FilterMode mode);
    WrapMode wrapMode() const { return wrap_; }
    void SetWrapMode(WrapMode mode);

    uint64_t version() const { return version_; }

private:
    void Touch();
    void Realize() const;
    size_t ByteCount() const { return static_cast<size_t>(width_) * height_ * bytesPerPixel(); }

    std::string name_;
    int width_;
    int height_;
    TextureFormat format_;
    mutable std::vector<uint8_t> pixels_;
    PixelSource source_;
    mutable bool pending_ = false;  // the source has yet to run (again)
    FilterMode filter_ = FilterMode::Bilinear;
    WrapMode wrap_ = WrapMode::Repeat;
    uint64_t version_ = 0;
};

}  // namespace engine
