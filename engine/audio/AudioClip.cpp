/*
 * Builds clips over interleaved float samples and keeps two process-wide tables of them: files by
 * resolved path, and named makers that run on demand. A lookup goes to the file table when the
 * text ends in ".wav" and to the makers otherwise. Both tables hold shared pointers and nothing
 * here removes an entry, so a clip once handed out stays loaded. Neither table takes a lock, so
 * loading, finding and registering must not overlap across threads.
 */
#include "engine/audio/AudioClip.h"

#include <cassert>
#include <cerrno>
#include <cstring>
#include <fstream>
#include <iterator>
#include <map>

#include "engine/audio/WavFile.h"
#include "engine/core/AssetRoot.h"
#include "engine/core/Log.h"

namespace Engine {

// samples_ views data_, not the parameter, which has been moved from by then. This needs data_ to
// be declared before samples_ in the class, since members are initialised in declaration order.
AudioClip::AudioClip(std::string name, int channels, std::vector<float> interleaved)
    : name_(std::move(name)), channels_(channels), data_(std::move(interleaved)), samples_(data_) {
    assert((channels_ == 1 || channels_ == 2) && "AudioClip: channels must be 1 or 2");
    assert(samples_.size() % static_cast<size_t>(channels_) == 0 && "AudioClip: samples must fill whole frames");
    // 96000 stereo samples make 48000 frames, which is one second.
    frames_ = static_cast<int64_t>(samples_.size()) / channels_;
}

AudioClip::AudioClip(std::string name, int channels, std::span<const float> interleaved)
    : name_(std::move(name)), channels_(channels), samples_(interleaved) {
    assert((channels_ == 1 || channels_ == 2) && "AudioClip: channels must be 1 or 2");
    assert(samples_.size() % static_cast<size_t>(channels_) == 0 && "AudioClip: samples must fill whole frames");
    frames_ = static_cast<int64_t>(samples_.size()) / channels_;
}

namespace {

// Resolved path -> clip; a failed path stays in the map as nullptr so that it is reported only once.
std::map<std::string, AudioClipPtr, std::less<>>& LoadedClips() {
    static std::map<std::string, AudioClipPtr, std::less<>> clips;
    return clips;
}

struct Registered {
    std::function<AudioClipPtr()> make;
    AudioClipPtr clip;
};

std::map<std::string, Registered, std::less<>>& RegisteredClips() {
    static std::map<std::string, Registered, std::less<>> clips;
    return clips;
}

// "sfx/hit.v2.wav" gives "hit.v2": only the last extension goes. A dot at the very start does not
// count as one, so ".wav" stays ".wav".
std::string ClipName(const std::string& path) {
    size_t slash = path.find_last_of('/');
    std::string file = slash == std::string::npos ? path : path.substr(slash + 1);
    size_t dot = file.find_last_of('.');
    return dot == std::string::npos || dot == 0 ? file : file.substr(0, dot);
}

}  // namespace

AudioClipPtr AudioClip::Load(std::string_view path) {
    const std::string resolved = AssetRoot::Resolve(path);
    auto& clips = LoadedClips();
    if (auto it = clips.find(resolved); it != clips.end()) return it->second;

    std::shared_ptr<AudioClip> clip;
    std::ifstream in(resolved, std::ios::binary);
    if (!in) {
        Log::Error("audio clip " + resolved + ": cannot be opened (" + std::strerror(errno) + ")");
    } else {
        std::vector<uint8_t> bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
        std::string error;
        clip = WavFile::Decode(bytes, ClipName(resolved), error);
        // Keeps the spelling of the first Load; a later one that resolves to the same file gets
        // this clip and this path.
        if (clip) clip->SetPath(std::string(path));
        else Log::Error("audio clip " + resolved + ": " + error);
    }
    // Runs after a failure too, storing nullptr: later loads of that path return at the lookup
    // above and do not try the file again, even if it has appeared since.
    clips.emplace(resolved, clip);
    return clip;
}

AudioClipPtr AudioClip::Find(std::string_view nameOrPath) {
    if (nameOrPath.empty()) return nullptr;
    if (nameOrPath.size() > 4 && nameOrPath.substr(nameOrPath.size() - 4) == ".wav") return Load(nameOrPath);
    auto& registered = RegisteredClips();
    if (auto it = registered.find(nameOrPath); it != registered.end()) {
        // A maker that returns nullptr leaves clip empty, so it runs again on the next Find.
        if (!it->second.clip && it->second.make) it->second.clip = it->second.make();
        return it->second.clip;
    }
    std::string known;
    for (const auto& [name, entry] : registered) known += (known.empty() ? "" : ", ") + name;
    Log::Error("audio clip '" + std::string(nameOrPath) + "': neither a .wav file nor a registered clip" +
               (known.empty() ? std::string() : " (registered: " + known + ")"));
    return nullptr;
}

void AudioClip::Register(std::string name, std::function<AudioClipPtr()> make) {
    Registered& entry = RegisteredClips()[std::move(name)];
    // Once the clip exists a new maker is dropped, so every Find keeps returning the same clip.
    if (!entry.clip) entry.make = std::move(make);
}

}  // namespace Engine
