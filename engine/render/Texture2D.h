#pragma once
#include <cstdint>
#include <vector>

#include "engine/math/Color.h"
#include "engine/render/GpuResource.h"

namespace Engine {

// RGBA32: four bytes a pixel. Alpha8: one byte a pixel, read by shaders as (1, 1, 1, a) (font atlases).
enum class TextureFormat { RGBA32, Alpha8 };

// A picture in memory that the device uploads when it changes. Rows run from the bottom up.
class Texture2D : public GpuResource {
public:
    Texture2D(int width, int height, TextureFormat format = TextureFormat::RGBA32);

    // A 1x1 white texture, what a material without a texture samples.
    static const Texture2D& white();

    int width() const { return width_; }
    int height() const { return height_; }
    TextureFormat format() const { return format_; }
    int bytesPerPixel() const { return format_ == TextureFormat::RGBA32 ? 4 : 1; }

    const std::vector<uint8_t>& pixels() const { return pixels_; }
    // Edit the bytes directly, then Apply.
    std::vector<uint8_t>& editPixels() { return pixels_; }
    // x, y from the bottom-left; outside the picture nothing happens (Get returns clear).
    void SetPixel(int x, int y, Color c);
    Color GetPixel(int x, int y) const;
    // Tells the device to upload again.
    void Apply() { MarkChanged(); }

    bool filterLinear = true;
    bool repeat = false;

private:
    int width_, height_;
    TextureFormat format_;
    std::vector<uint8_t> pixels_;
};

}  // namespace Engine
