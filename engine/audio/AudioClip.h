#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace Engine {

// Sound data at the mixer's rate, mono or stereo, as interleaved floats in -1..1. Clips are assets: made
// once and kept for the process; sources and playing sounds share them through shared pointers.
class AudioClip {
public:
    // Frames per second of every clip (files of other rates are resampled on load).
    static constexpr int frequency = 48000;

    // channels is 1 or 2; interleaved holds channels samples per frame.
    AudioClip(std::string name, int channels, std::vector<float> interleaved);
    // The same over samples that stay where they are, uncopied: they must outlive the clip (data built into
    // the executable).
    AudioClip(std::string name, int channels, std::span<const float> interleaved);
    // A copy would point at the original's samples.
    AudioClip(const AudioClip&) = delete;
    AudioClip& operator=(const AudioClip&) = delete;

    // A WAV file (16-bit PCM or 32-bit float; mono or stereo; any rate). The path is relative to assets/
    // or absolute. The same path gives the same clip. A file that cannot be used is reported once, as an
    // error naming it, and gives nullptr.
    static std::shared_ptr<const AudioClip> Load(std::string_view path);
    // What data names a clip by: a path ending in ".wav" (as Load takes it) or a registered name. An unknown name is reported and gives nullptr; "" gives nullptr.
    static std::shared_ptr<const AudioClip> Find(std::string_view nameOrPath);

    // Makes a clip findable by name from data: make runs on the first Find of that name and its clip is
    // kept for the process. The game registers its own sounds this way; a name registered twice keeps the
    // later maker (until its clip has been made).
    static void Register(std::string name, std::function<std::shared_ptr<const AudioClip>()> make);

    const std::string& name() const { return name_; }
    // The path Load was given; empty for clips made in code.
    const std::string& path() const { return path_; }
    void SetPath(std::string path) { path_ = std::move(path); }
    int channels() const { return channels_; }
    // Frames (one sample per channel each).
    int64_t frameCount() const { return frames_; }
    // Seconds.
    float length() const { return static_cast<float>(frames_) / frequency; }
    std::span<const float> data() const { return samples_; }
    // A mono clip answers every channel with its one sample. frame must be in 0..frameCount()-1.
    float Sample(int64_t frame, int channel) const {
        return samples_[static_cast<size_t>(frame * channels_ + (channels_ == 2 ? channel : 0))];
    }

private:
    std::string name_;
    std::string path_;
    int channels_;
    int64_t frames_;
    std::vector<float> data_;  // empty for samples held elsewhere
    std::span<const float> samples_;
};

using AudioClipPtr = std::shared_ptr<const AudioClip>;

}  // namespace Engine
