/*
 * Reads the drawn frame back from the device and saves it as a PNG. CaptureFrame turns away a
 * device without pixels, makes the picture opaque and hands the buffer to WritePng, which encodes
 * it through AtomicFile. A failed check or read sets error and returns before any file is written.
 */
#include "engine/render/Screenshot.h"

#include <vector>

#include "engine/core/AtomicFile.h"
#include "engine/render/RenderDevice.h"
#include "engine/render/RenderModule.h"

// The writer's functions stay private to this file, so another module may use stb as well.
#define STB_IMAGE_WRITE_STATIC
#define STB_IMAGE_WRITE_IMPLEMENTATION
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#pragma GCC diagnostic ignored "-Wunused-function"
#pragma GCC diagnostic ignored "-Wsign-compare"
#include <stb/stb_image_write.h>
#pragma GCC diagnostic pop

namespace Engine {

bool Screenshot::WritePng(const std::string& path, const uint8_t* rgba, int width, int height, std::string& error) {
    return AtomicFile::Write(
        path,
        [&](const std::string& temporary, std::string& why) {
            // The encoder writes to the temporary path AtomicFile supplies, while the message
            // names the path the caller asked for. The last argument is the bytes per row: a width
            // of 640 gives 2560.
            if (stbi_write_png(temporary.c_str(), width, height, 4, rgba, width * 4)) return true;
            why = "cannot write " + path;
            return false;
        },
        error);
}

bool Screenshot::CaptureFrame(const std::string& path, std::string& error) {
    RenderDevice& device = RenderModule::device();
    if (!device.drawsPixels()) {
        error = "nothing is drawn in a headless run";
        return false;
    }
    std::vector<uint8_t> pixels;
    int w = 0, h = 0;
    if (!device.ReadPixels(pixels, w, h)) {
        error = "the frame could not be read back from the graphics device";
        return false;
    }
    // The picture is opaque whatever alpha the frame was cleared with.
    for (size_t i = 3; i < pixels.size(); i += 4) pixels[i] = 255;
    return WritePng(path, pixels.data(), w, h, error);
}

}  // namespace Engine
