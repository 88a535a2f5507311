#pragma once
#include <string>
#include <vector>

namespace Engine::Testing {

// A picture read from a PNG file, four bytes a pixel (red, green, blue, alpha), rows from the top.
struct Picture {
    int width = 0, height = 0;
    std::vector<unsigned char> rgba;

    // The first of the pixel's four bytes.
    const unsigned char* At(int x, int y) const { return rgba.data() + (static_cast<size_t>(y) * width + x) * 4; }
};

// The picture in the file; an empty one (no bytes) when there is none or it is not a PNG.
Picture ReadPng(const std::string& path);

}  // namespace Engine::Testing
