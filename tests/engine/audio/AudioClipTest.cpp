/*
 * Writes small WAV files into the build tree and loads them through AudioClip, checking the
 * decoded samples, the reuse of loaded clips and the reporting of failures. Clips and failures are
 * remembered by path or name, so the tests use different file names.
 */
#include "engine/audio/AudioClip.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "tests/engine/audio/WavBytes.h"
#include "tests/support/TestWorld.h"

namespace Engine {
namespace {

// Files of these tests live in the build tree, never outside the repository.
std::filesystem::path OutputDir() {
    auto dir = std::filesystem::path(WHIP_BINARY_DIR) / "test-output" / "audio";
    std::filesystem::create_directories(dir);
    return dir;
}

// Binary mode keeps the bytes as they are, and a file left by an earlier run is replaced. The
// stream closes on return, so the caller can load the path at once.
std::string WriteFile(const std::string& name, const std::vector<uint8_t>& bytes) {
    auto path = OutputDir() / name;
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    return path.string();
}

TEST(AudioClipTest, LoadsAWavFileOnceByPath) {
    TestWorld world;
    Testing::WavBytes w;
    w.Header();
    w.Fmt(1, 2, 48000, 16);
    // Four values in two channels make two frames. The last, frame 1 of channel 1, is -8192 /
    // 32768 = -0.25.
    w.Pcm16({16384, -16384, 8192, -8192});
    const std::string path = WriteFile("Crack.wav", w.Finish());
    AudioClipPtr clip = AudioClip::Load(path);
    ASSERT_TRUE(clip);
    EXPECT_EQ(clip->name(), "Crack");
    EXPECT_EQ(clip->channels(), 2);
    EXPECT_EQ(clip->frameCount(), 2);
    EXPECT_FLOAT_EQ(clip->length(), 2.0f / 48000.0f);
    EXPECT_EQ(clip->Sample(1, 1), -0.25f);
    // Compares pointers: the second load must return the same clip, not an equal copy.
    EXPECT_EQ(AudioClip::Load(path), clip);
}

TEST(AudioClipTest, ABadOrMissingFileIsReportedOnceNamingIt) {
    TestWorld world;
    const std::string bad = WriteFile("Broken.wav", {'n', 'o', 'p', 'e'});
    const std::string missing = (OutputDir() / "Missing.wav").string();
    EXPECT_FALSE(AudioClip::Load(bad));
    // Asked for a second time so that the count of 1 below shows the failure is not reported
    // again.
    EXPECT_FALSE(AudioClip::Load(bad));
    EXPECT_FALSE(AudioClip::Load(missing));
    EXPECT_EQ(world.CountLines("[error] audio clip " + bad + ": not a WAV file (no RIFF/WAVE header)"), 1);
    EXPECT_EQ(world.CountLines("[error] audio clip " + missing + ": cannot be opened"), 1);
}

}  // namespace
}  // namespace Engine

namespace Engine {
namespace {

TEST(AudioClipTest, FindTakesAWavPathOrARegisteredName) {
    TestWorld world;
    Testing::WavBytes w;
    w.Header();
    w.Fmt(1, 1, 48000, 16);
    w.Pcm16({1, 2, 3});
    const std::string path = WriteFile("Pop.wav", w.Finish());
    AudioClipPtr clip = AudioClip::Find(path);
    ASSERT_TRUE(clip);
    EXPECT_EQ(clip->path(), path);
    // Counts the runs of the function registered below. Registering must not run it, and the three
    // Finds by name must run it once between them.
    int made = 0;
    AudioClip::Register("TestChirp", [&made] {
        ++made;
        return std::make_shared<const AudioClip>("TestChirp", 1, std::vector<float>{0.0f, 0.5f, 0.0f});
    });
    EXPECT_EQ(AudioClip::Find("TestChirp")->name(), "TestChirp");
    EXPECT_EQ(AudioClip::Find("TestChirp"), AudioClip::Find("TestChirp"));
    EXPECT_EQ(made, 1) << "made on the first Find, then kept";
    EXPECT_FALSE(AudioClip::Find(""));
    // None of the lookups above may log, the one that finds nothing included.
    EXPECT_TRUE(world.lines().empty());
}

}  // namespace
}  // namespace Engine
