/*
 * Collects numbered pictures and a WAV file in a hidden temporary folder, then moves them under
 * the asked name at the end. A non-empty temporary_ is what marks the sequence as open: Open sets
 * it, and Finish and Abandon clear it after deleting the folder. Pictures are numbered from the
 * count of those already written, while sound goes straight to the WAV writer.
 */
#include "engine/capture/PngSequence.h"

#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <regex>
#include <system_error>

#include "engine/render/Screenshot.h"

namespace Engine {

namespace fs = std::filesystem;

namespace {

constexpr const char* kSoundName = "audio.wav";

// What an earlier capture left in a folder: its pictures and its sound.
bool IsCaptureFile(const fs::path& name) {
    // Six digits or more, because FrameName pads to six but grows beyond 999999. The whole name
    // has to match, so "my_frame_000001.png" is left alone.
    static const std::regex frame(R"(frame_\d{6,}\.png)");
    const std::string n = name.filename().string();
    return n == kSoundName || std::regex_match(n, frame);
}

}  // namespace

PngSequence::~PngSequence() { Abandon(); }

std::string PngSequence::FrameName(int64_t n) {
    // Room for the longest 64-bit number: 6 + 20 + 4 characters and the terminator make 31.
    char name[32];
    std::snprintf(name, sizeof name, "frame_%06lld.png", static_cast<long long>(n));
    return name;
}

bool PngSequence::Open(const std::string& folder, std::string& error) {
    Abandon();
    fs::path target = fs::path(folder).lexically_normal();
    // A trailing slash leaves an empty last part: "out/shots/" becomes "out/shots", whose filename
    // can then name the temporary folder.
    if (target.has_filename() == false) target = target.parent_path();
    if (target.empty()) target = ".";
    std::error_code ec;
    const fs::file_status status = fs::status(target, ec);
    if (!ec && fs::exists(status) && !fs::is_directory(status)) {
        error = folder + ": not a folder";
        return false;
    }
    fs::path parent = target.parent_path().empty() ? fs::path(".") : target.parent_path();
    // Only the last folder of the path may be missing; its parents are not created.
    if (!fs::is_directory(parent, ec)) {
        error = folder + ": the folder " + parent.string() + " does not exist";
        return false;
    }
    // Beside the target, so that moving the files in stays on one file system.
    const fs::path temporary =
        parent / ("." + target.filename().string() + ".part-" + std::to_string(static_cast<long>(::getpid())));
    // Clears a leftover of the same name, since create_directory returns false without an error
    // code when the folder is already there.
    fs::remove_all(temporary, ec);
    if (!fs::create_directory(temporary, ec)) {
        error = folder + ": cannot be written (" + (ec ? ec.message() : std::string("no folder made")) + ")";
        return false;
    }
    folder_ = target.string();
    // From here isOpen() is true, which lets the Abandon below remove the folder if the sound file
    // fails.
    temporary_ = temporary.string();
    frames_ = 0;
    if (!sound_.Open((temporary / kSoundName).string(), 2, 48000, error)) {
        Abandon();
        return false;
    }
    return true;
}

bool PngSequence::AddFrame(const uint8_t* rgba, int width, int height, std::string& error) {
    if (!isOpen()) {
        error = "no picture sequence is open";
        return false;
    }
    const std::string name = (fs::path(temporary_) / FrameName(frames_ + 1)).string();
    if (!Screenshot::WritePng(name, rgba, width, height, error)) {
        error = folder_ + ": cannot write " + FrameName(frames_ + 1) + " (" + error + ")";
        return false;
    }
    // Counted only after a successful write, so a failed picture leaves no gap in the numbers.
    ++frames_;
    return true;
}

bool PngSequence::Finish(std::string& error) {
    if (!isOpen()) return true;
    // The WAV file has to be complete before it is moved.
    if (!sound_.Close(error)) {
        Abandon();
        return false;
    }
    std::error_code ec;
    const fs::path target(folder_), temporary(temporary_);
    bool ok = true;
    std::string why;
    if (!fs::exists(target, ec)) {
        // With no target yet, one rename puts the whole folder in place.
        fs::rename(temporary, target, ec);
        ok = !ec;
        if (ec) why = ec.message();
    } else {
        // An earlier capture's pictures would mix with these: they go first.
        for (const auto& entry : fs::directory_iterator(target, ec))
            if (entry.is_regular_file() && IsCaptureFile(entry.path())) fs::remove(entry.path(), ec);
        // An existing folder keeps its other files, so the new ones are moved in one by one,
        // stopping at the first failure.
        for (const auto& entry : fs::directory_iterator(temporary, ec)) {
            fs::rename(entry.path(), target / entry.path().filename(), ec);
            if (ec) {
                ok = false;
                why = ec.message();
                break;
            }
        }
    }
    if (!ok) error = folder_ + ": cannot be written (" + why + ")";
    std::error_code ignored;
    fs::remove_all(temporary, ignored);
    temporary_.clear();
    return ok;
}

void PngSequence::Abandon() {
    if (!isOpen()) return;
    sound_.Abandon();
    std::error_code ec;
    fs::remove_all(temporary_, ec);
    temporary_.clear();
}

}  // namespace Engine
