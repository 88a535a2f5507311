/*
 * Decodes image files for tests with a copy of stb_image whose functions stay private to this
 * source file.
 */
#include "tests/support/Picture.h"

#define STB_IMAGE_STATIC
#define STB_IMAGE_IMPLEMENTATION
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wunused-function"
#pragma GCC diagnostic ignored "-Wsign-compare"
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#include <stb/stb_image.h>
#pragma GCC diagnostic pop

namespace Engine::Testing {

Picture ReadPng(const std::string& path) {
    Picture p;
    int channels = 0;
    // The final 4 asks for four channels whatever the file holds, so a 2 by 3 picture gives 24
    // bytes.
    unsigned char* px = stbi_load(path.c_str(), &p.width, &p.height, &channels, 4);
    if (px) p.rgba.assign(px, px + static_cast<size_t>(p.width) * p.height * 4);
    stbi_image_free(px);
    return p;
}

}  // namespace Engine::Testing
