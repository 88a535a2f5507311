#pragma once
#include <cstdint>
#include <string>

namespace Engine {

// What a clip holds, decoded back through libavformat and libavcodec: every picture and the sound's length.
struct ClipInfo {
    bool opened = false;
    std::string videoCodec, soundCodec;
    int width = 0, height = 0;
    int64_t frames = 0;        // decoded pictures
    int64_t soundSamples = 0;  // decoded samples per channel
    int soundRate = 0;
    double frameRate = 0;
    uint64_t pictureHash = 0;  // of every decoded picture's luma, in order
};
ClipInfo ReadClip(const std::string& path);

}  // namespace Engine
