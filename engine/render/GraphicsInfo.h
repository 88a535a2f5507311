#pragma once
#include <string>

namespace Engine {

// What the graphics device reports about itself, for the console's system page. A headless run's null device
// reports "Null Device" and zeros.
struct GraphicsInfo {
    std::string deviceName;
    // The interface in use: "OpenGL 3.3" or "OpenGL ES 3.0"; "Null" headless.
    std::string deviceType;
    std::string deviceVendor;
    std::string deviceVersion;
    // Megabytes, where the driver tells (else 0).
    int memorySize = 0;
    // Whether the driver renders on a thread of its own (ours draws on the main thread).
    bool multiThreaded = false;
    // 30 for our GLSL 3.30 / ES 3.00 shaders; 0 headless.
    int shaderLevel = 0;

    // Of the current render device.
    static GraphicsInfo Current();
};

}  // namespace Engine
