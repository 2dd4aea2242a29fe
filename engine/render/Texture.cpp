/*
 * Holds an image's bytes, or a source function that makes them when they are first read. pending_
 * links the two: while it is true pixels_ is empty, and reads go through Realize, which runs the
 * source and checks the size of its result. Writing pixels drops the source, since running it
 * again would undo the edit, and Touch then gives the texture a new version.
 */
#include "engine/render/Texture.h"

#include <algorithm>
#include <atomic>

#include "engine/core/Log.h"

namespace engine {

namespace {
// Shared by all textures, so two changes do not get the same number even when they are on
// different textures.
std::atomic<uint64_t> nextVersion{1};

uint8_t ToByte(float v)
{
    // Adding 0.5 rounds to the nearest byte: 0.5 becomes 127.5 + 0.5 = 128.
    return static_cast<uint8_t>(Clamp01(v) * 255.f + 0.5f);
}
}  // namespace

Texture::Texture(int width, int height, std::string name, TextureFormat format)
    : name_(std::move(name)), width_(width), height_(height), format_(format)
{
    if (width_ < 1 || height_ < 1) {
        Log::Error("Texture '" + name_ + "': size " + std::to_string(width) + "x" + std::to_string(height) +
                   " raised to at least 1x1");
        width_ = std::max(width_, 1);
        height_ = std::max(height_, 1);
    }
    pixels_.assign(ByteCount(), 0);
    Touch();
}

void Texture::Realize() const
{
    if (!pending_) return;
    pending_ = false;
    std::vector<uint8_t> made = source_();
    if (made.size() != ByteCount()) {
        Log::Error("Texture '" + name_ + "': its source gave " + std::to_string(made.size()) + " bytes, " +
                   std::to_string(ByteCount()) + " expected; left transparent");
        made.assign(ByteCount(), 0);
    }
    pixels_ = std::move(made);
}

const std::vector<uint8_t>& Texture::pixels32() const
{
    Realize();
    return pixels_;
}

void Texture::SetPixelSource(PixelSource source)
{
    source_ = std::move(source);
    pending_ = static_cast<bool>(source_);
    if (pending_) {
        pixels_.clear();
        pixels_.shrink_to_fit();
    } else {
        pixels_.assign(ByteCount(), 0);
    }
    Touch();
}

void Texture::ReleasePixels() const
{
    // Without a source the bytes could not be made again, so they stay. The version is left alone
    // because the picture itself has not changed.
    if (!source_ || pending_) return;
    pending_ = true;
    pixels_.clear();
    pixels_.shrink_to_fit();
}

void Texture::Touch()
{
    version_ = nextVersion++;
}

void Texture::SetPixel(int x, int y, Color color)
{
    if (x < 0 || y < 0 || x >= width_ || y >= height_) return;
    // Has to come before the source is dropped, because the pixels around the edited one come from
    // it.
    Realize();
    source_ = nullptr;  // edited: what is in memory is the picture now
    if (format_ == TextureFormat::Alpha8) {
        // Widened to size_t before multiplying, so the index of a large image does not overflow
        // int.
        pixels_[static_cast<size_t>(y) * width_ + x] = ToByte(color.a);
        Touch();
        return;
    }
    uint8_t* p = &pixels_[(static_cast<size_t>(y) * width_ + x) * 4];
    p[0] = ToByte(color.r);
    p[1] = ToByte(color.g);
    p[2] = ToByte(color.b);
    p[3] = ToByte(color.a);
    Touch();
}

Color Texture::GetPixel(int x, int y) const
{
    if (x < 0 || y < 0 || x >= width_ || y >= height_) return Color(0.f);
    Realize();
    if (format_ == TextureFormat::Alpha8)
        return Color(1.f, 1.f, 1.f, pixels_[static_cast<size_t>(y) * width_ + x] / 255.f);
    const uint8_t* p = &pixels_[(static_cast<size_t>(y) * width_ + x) * 4];
    return Color(p[0], p[1], p[2], p[3]) / 255.f;
}

void Texture::Fill(Color color)
{
    source_ = nullptr;
    pending_ = false;
    // The bytes may have been released, so the size is restored before filling.
    pixels_.resize(ByteCount());
    if (format_ == TextureFormat::Alpha8) {
        std::fill(pixels_.begin(), pixels_.end(), ToByte(color.a));
        Touch();
        return;
    }
    const uint8_t rgba[4] = {ToByte(color.r), ToByte(color.g), ToByte(color.b), ToByte(color.a)};
    for (size_t i = 0; i < pixels_.size(); i += 4) {
        for (int c = 0; c < 4; ++c) pixels_[i + c] = rgba[c];
    }
    Touch();
}

void Texture::SetPixels32(std::vector<uint8_t> rgba)
{
    if (rgba.size() != ByteCount()) {
        Log::Error("Texture '" + name_ + "': " + std::to_string(rgba.size()) + " bytes given, " +
                   std::to_string(ByteCount()) + " expected; pixels unchanged");
        // An existing source and the version are kept too.
        return;
    }
    source_ = nullptr;
    pending_ = false;
    pixels_ = std::move(rgba);
    Touch();
}

void Texture::SetFilterMode(FilterMode mode)
{
    filter_ = mode;
    // Sampling settings count as a change, so a backend that watches the version notices them.
    Touch();
}

void Texture::SetWrapMode(WrapMode mode)
{
    wrap_ = mode;
    Touch();
}

}  // namespace engine
