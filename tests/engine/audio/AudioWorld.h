#pragma once
#include <gtest/gtest.h>

#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioModule.h"
#include "engine/audio/AudioOutput.h"
#include "engine/audio/AudioSource.h"
#include "engine/platform/DeviceMute.h"
#include "tests/support/TestWorld.h"

namespace Engine::Testing {

// A headless world with the audio module installed and a listener at the origin looking along +z
// (800 frames are mixed per 1/60 s frame).
class AudioWorld : public TestWorld {
public:
    explicit AudioWorld(float dt = 1.0f / 60.0f) : TestWorld(dt) {
        AudioModule::Install();
        DeviceMute::Set(false);
        listener = Create("Listener")->AddComponent<AudioListener>();
    }
    ~AudioWorld() { DeviceMute::Set(false); }

    // A source that plays nothing until asked; 2D unless spatialBlend is given.
    AudioSource* AddSource(AudioClipPtr clip, Vector3 position = {}, float spatialBlend = 0.0f) {
        SceneObject* o = Create("Source");
        o->transform().SetPosition(position);
        auto* s = o->AddComponent<AudioSource>();
        s->clip = std::move(clip);
        s->spatialBlend = spatialBlend;
        return s;
    }

    static std::vector<float> Latest(int count, int channel = 0) {
        std::vector<float> out(static_cast<size_t>(count), -99.0f);
        EXPECT_TRUE(AudioOutput::GetOutputData(out, channel));
        return out;
    }

    AudioListener* listener = nullptr;
};

// value(i) for each frame i; stereo clips get value(i) on the left and -value(i) on the right.
template <typename F>
AudioClipPtr MakeClip(int frames, F value, int channels = 1) {
    std::vector<float> s;
    for (int i = 0; i < frames; ++i) {
        s.push_back(value(i));
        if (channels == 2) s.push_back(-value(i));
    }
    return std::make_shared<const AudioClip>("test", channels, std::move(s));
}

inline AudioClipPtr RampClip(int frames, int channels = 1) {
    return MakeClip(frames, [frames](int i) { return static_cast<float>(i) / static_cast<float>(frames); }, channels);
}

inline AudioClipPtr ConstantClip(int frames, float value) {
    return MakeClip(frames, [value](int) { return value; });
}

}  // namespace Engine::Testing
