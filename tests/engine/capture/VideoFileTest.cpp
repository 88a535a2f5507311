/*
 * Encodes generated pictures and sound through VideoFile, then reads the result back with ReadClip
 * to compare codec, size, rate and length. A clip goes through Open, then sound and pictures in
 * turn, then Finish, and nothing may stand under its final name before Finish. The remaining tests
 * end a clip in other ways, by a bad path, a frame of the wrong size, no frames at all or a
 * failing disk, and check that no partial file appears and that an older file survives.
 */
#include "engine/capture/VideoFile.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <stdlib.h>
#include <unistd.h>
#include <vector>

#include "tests/engine/capture/ClipReader.h"
#include "tests/support/TempDir.h"

namespace Engine {
namespace {

namespace fs = std::filesystem;

using Engine::Testing::TempDir;

// A moving gradient, so that the encoder has something to do, and a tone.
void Feed(VideoFile& file, int frames, int width, int height, double fps) {
    std::vector<uint8_t> rgba(static_cast<size_t>(width) * height * 4);
    std::vector<float> tone;
    std::string error;
    // Samples per channel for one picture: 48000 / 30 gives 1600, so 30 frames carry exactly one
    // second. A rate that does not divide 48000 loses the fraction.
    const int perFrame = static_cast<int>(48000 / fps);
    for (int f = 0; f < frames; ++f) {
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x) {
                uint8_t* p = &rgba[(static_cast<size_t>(y) * width + x) * 4];
                p[0] = static_cast<uint8_t>(x * 255 / width);
                // The green ramp moves by four levels a frame and wraps at 256, so neighbouring
                // frames differ.
                p[1] = static_cast<uint8_t>((y + f * 4) % 256);
                p[2] = 128;
                p[3] = 255;
            }
        // Left and right samples alternate, so the buffer holds twice perFrame floats, while
        // AddSound is given the count per channel.
        tone.resize(static_cast<size_t>(perFrame) * 2);
        // The sample index runs on across frames (frame 1 starts at 1600), so the sine has no jump
        // where two blocks meet.
        for (int i = 0; i < perFrame; ++i)
            tone[2 * i] = tone[2 * i + 1] = 0.3f * static_cast<float>(std::sin((f * perFrame + i) * 0.05));
        ASSERT_TRUE(file.AddSound(tone.data(), perFrame, error)) << error;
        ASSERT_TRUE(file.AddFrame(rgba.data(), width, height, error)) << error;
    }
}

TEST(VideoFileTest, EveryFrameAndTheSoundComeBackFromTheFile) {
    struct Case {
        const char* name;
        VideoFile::Container container;
        int width, height;
        const char* videoCodec;
    };
    // The last row has odd sides on purpose: its 97 by 161 pictures must come back as 96 by 160.
    const Case cases[] = {
        {"clip.mp4", VideoFile::Container::Mp4, 96, 160, "h264"},
        {"clip.webm", VideoFile::Container::WebM, 64, 96, "vp9"},
        {"odd.mp4", VideoFile::Container::Mp4, 97, 161, "h264"},
    };
    for (const Case& c : cases) {
        // A new folder for each case means the directory check at the end sees files of that case
        // alone.
        TempDir dir{"whip-video"};
        const std::string path = dir.Text() + "/" + c.name;
        VideoFile file;
        std::string error;
        ASSERT_TRUE(file.Open(path, c.container, 30.0, error)) << c.name << ": " << error;
        Feed(file, 30, c.width, c.height, 30.0);
        EXPECT_FALSE(fs::exists(path)) << c.name << ": nothing under the name before it is finished";
        ASSERT_TRUE(file.Finish(error)) << c.name << ": " << error;
        ClipInfo clip = ReadClip(path);
        ASSERT_TRUE(clip.opened) << c.name;
        EXPECT_EQ(clip.videoCodec, c.videoCodec) << c.name;
        EXPECT_EQ(clip.frames, 30) << c.name;
        // Clearing the lowest bit rounds down to an even number: 97 becomes 96, and 96 stays as it
        // is.
        EXPECT_EQ(clip.width, c.width & ~1) << c.name;
        EXPECT_EQ(clip.height, c.height & ~1) << c.name;
        EXPECT_NEAR(clip.frameRate, 30.0, 0.01) << c.name;
        EXPECT_EQ(clip.soundRate, 48000) << c.name;
        // A second of sound, give or take the encoders' padding.
        EXPECT_NEAR(static_cast<double>(clip.soundSamples), 48000.0, 2048.0) << c.name;
        EXPECT_EQ(fs::directory_iterator(dir.path)->path().filename(), c.name) << "no temporary file left";
    }
}

// Each VideoFile lives in its own block, so its destructor has run before the folder is checked at
// the end.
TEST(VideoFileTest, AFailedOrAbandonedClipLeavesNothingBehind) {
    TempDir dir{"whip-video"};
    std::string error;
    {
        VideoFile file;
        EXPECT_FALSE(file.Open(dir.Text() + "/missing/clip.mp4", VideoFile::Container::Mp4, 30, error));
        EXPECT_NE(error.find("cannot be written"), std::string::npos) << error;
    }
    {
        VideoFile file;
        ASSERT_TRUE(file.Open(dir.Text() + "/clip.mp4", VideoFile::Container::Mp4, 30, error)) << error;
        Feed(file, 5, 32, 32, 30);
        // The buffer really holds 64 by 64 pixels, so the refusal is about the size differing from
        // the 32 by 32 frames already fed.
        std::vector<uint8_t> other(64 * 64 * 4, 0);
        EXPECT_FALSE(file.AddFrame(other.data(), 64, 64, error)) << "a frame of another size";
        file.Abandon();
    }
    {
        // There is no Abandon here: the failed Finish and the destructor must between them remove
        // whatever Open created.
        VideoFile file;
        ASSERT_TRUE(file.Open(dir.Text() + "/empty.mp4", VideoFile::Container::Mp4, 30, error)) << error;
        EXPECT_FALSE(file.Finish(error)) << "a clip without a frame";
    }
    EXPECT_TRUE(fs::is_empty(dir.path));
}

// A full disk: /dev/full takes the header's bytes and then fails every write.
TEST(VideoFileTest, AWriteThatFailsIsReportedAndThePreviousFileStays) {
    TempDir dir{"whip-video"};
    const std::string path = dir.Text() + "/clip.mp4";
    { std::FILE* f = std::fopen(path.c_str(), "wb"); std::fputs("old", f); std::fclose(f); }
    if (!fs::exists("/dev/full")) GTEST_SKIP() << "no /dev/full";
    VideoFile file;
    std::string error;
    ASSERT_TRUE(file.Open(path, VideoFile::Container::Mp4, 30, error)) << error;
    // This must match the name VideoFile gives its temporary file: the target, ".part-" and the
    // process id. The test runs VideoFile in its own process, so getpid gives the same number.
    const std::string temporary = path + ".part-" + std::to_string(static_cast<long>(::getpid()));
    ASSERT_TRUE(fs::exists(temporary));
    // The real temporary has to go first, since create_symlink fails on a name that exists.
    fs::remove(temporary);
    fs::create_symlink("/dev/full", temporary);
    std::vector<uint8_t> rgba(32 * 32 * 4, 90);
    bool ok = true;
    // Output may be buffered, so the failure can surface at some frame or as late as Finish, and
    // either will do. Stopping at the first failure keeps its message in error.
    for (int i = 0; i < 60 && ok; ++i) ok = file.AddFrame(rgba.data(), 32, 32, error);
    if (ok) ok = file.Finish(error);
    EXPECT_FALSE(ok);
    EXPECT_NE(error.find("cannot be written"), std::string::npos) << error;
    std::FILE* f = std::fopen(path.c_str(), "rb");
    char text[8] = {};
    ASSERT_NE(f, nullptr);
    // Asking for 7 bytes and getting 3 shows that nothing was added to the old text. The eighth
    // byte stays zero, so text is always terminated.
    EXPECT_EQ(std::fread(text, 1, 7, f), 3u);
    std::fclose(f);
    EXPECT_STREQ(text, "old");
    // The old file was checked before this call, so it had to survive the failure itself and not
    // just the clean-up.
    file.Abandon();
}

}  // namespace
}  // namespace Engine
