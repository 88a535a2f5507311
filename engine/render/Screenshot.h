#pragma once
#include <cstdint>
#include <string>

namespace Engine {

// PNG pictures of what was drawn.
class Screenshot {
public:
    // The frame drawn last, read back from the device before it is shown. False, with the reason in error,
    // when the device draws no pixels (headless) or the file cannot be written.
    static bool CaptureFrame(const std::string& path, std::string& error);
    // RGBA pixels, four bytes each, rows from the top.
    static bool WritePng(const std::string& path, const uint8_t* rgba, int width, int height, std::string& error);
};

}  // namespace Engine
