#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace App {

// What the command line asked for.
struct AppOptions {
    bool headless = false;
    std::optional<int> sceneIndex;
    std::string sceneFile;
    std::optional<int64_t> frames;
    std::optional<double> seconds;
    double dt = 1.0 / 60.0;
    // --dt was given: a windowed run then advances that fixed time every frame too.
    bool dtGiven = false;
    uint64_t seed = 1;
    int screenWidth = 1080, screenHeight = 1920;
    bool screenGiven = false;
    std::string inputFile, recordFile;
    bool autoplay = false;
    std::string dataDir;
    bool traceEvents = false;
    std::string screenshotFile;
    std::optional<int64_t> screenshotFrame;
    std::string audioOutFile;
    // --capture: FILE.mp4, FILE.webm or DIR/ (see Engine::FrameCapture).
    std::string captureTarget;
    bool offline = false, muted = false;
    bool validate = false;
    std::vector<std::string> validateFiles;
    bool analyticsDump = false;
    bool listDebuggables = false;
};

// Parses argv. Returns 0 to go on, or the exit code to end with (0 after --help, 2 for bad arguments,
// with a one-line reason on standard error).
int ParseOptions(int argc, char** argv, AppOptions& out);

}  // namespace App
