/*
 * Keeps a picture as tightly packed rows of bytes and converts single pixels to and from 0..1
 * colours. SetPixel changes memory only, so the device learns of it through Apply.
 */
#include "engine/render/Texture2D.h"

#include <algorithm>
#include <cmath>

namespace Engine {

namespace {
uint8_t ToByte(float v) { return static_cast<uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f)); }
}  // namespace

// Sizes below 1 are raised to 1, so there is at least one pixel, and all bytes start at 0.
Texture2D::Texture2D(int width, int height, TextureFormat format)
    : width_(std::max(width, 1)), height_(std::max(height, 1)), format_(format),
      pixels_(static_cast<size_t>(width_) * static_cast<size_t>(height_) * static_cast<size_t>(bytesPerPixel()), 0) {}

const Texture2D& Texture2D::white() {
    static Texture2D t(1, 1);
    // A static initialiser runs once, so the pixel is filled on the first call only.
    static bool filled = (t.SetPixel(0, 0, Color::white()), true);
    (void)filled;
    return t;
}

void Texture2D::SetPixel(int x, int y, Color c) {
    if (x < 0 || y < 0 || x >= width_ || y >= height_) return;
    size_t i = (static_cast<size_t>(y) * static_cast<size_t>(width_) + static_cast<size_t>(x)) *
               static_cast<size_t>(bytesPerPixel());
    // Alpha8 stores the alpha alone and drops red, green and blue.
    if (format_ == TextureFormat::Alpha8) {
        pixels_[i] = ToByte(c.a);
        return;
    }
    pixels_[i] = ToByte(c.r);
    pixels_[i + 1] = ToByte(c.g);
    pixels_[i + 2] = ToByte(c.b);
    pixels_[i + 3] = ToByte(c.a);
}

Color Texture2D::GetPixel(int x, int y) const {
    if (x < 0 || y < 0 || x >= width_ || y >= height_) return Color::clear();
    size_t i = (static_cast<size_t>(y) * static_cast<size_t>(width_) + static_cast<size_t>(x)) *
               static_cast<size_t>(bytesPerPixel());
    if (format_ == TextureFormat::Alpha8) return {1, 1, 1, pixels_[i] / 255.0f};
    return {pixels_[i] / 255.0f, pixels_[i + 1] / 255.0f, pixels_[i + 2] / 255.0f, pixels_[i + 3] / 255.0f};
}

}  // namespace Engine
