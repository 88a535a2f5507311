/*
 * Turns drawn frames and the mixed sound into footage, handing both to one of two writers picked
 * from the target's name. Start opens that writer and then hooks the audio module's tap, so sound
 * arrives through OnSound while pictures are pulled by CaptureDrawnFrame. A sound failure in the
 * tap is kept in soundError_ and surfaces at the next picture or in Finish. Start, Finish and
 * Abandon leave at most one writer alive, and active() is read from those two pointers.
 */
#include "engine/capture/FrameCapture.h"

#include <filesystem>
#include <system_error>

#include "engine/audio/AudioModule.h"
#include "engine/capture/PngSequence.h"
#include "engine/capture/VideoFile.h"
#include "engine/core/AtomicFile.h"
#include "engine/render/RenderDevice.h"
#include "engine/render/RenderModule.h"

namespace Engine {

namespace {

enum class Form { Mp4, WebM, Pictures, Unknown };

// Only s is lowered, so tail must already be lower case: "CLIP.MP4" matches ".mp4".
bool EndsWith(const std::string& s, const std::string& tail) {
    if (s.size() < tail.size()) return false;
    for (size_t i = 0; i < tail.size(); ++i) {
        const char c = s[s.size() - tail.size() + i];
        if (static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c) != tail[i]) return false;
    }
    return true;
}

// The slash is tested first, so "shots.mp4/" is a folder. A bare "shots" counts as one only if
// that folder already exists.
Form FormOf(const std::string& target) {
    if (!target.empty() && target.back() == '/') return Form::Pictures;
    if (EndsWith(target, ".mp4")) return Form::Mp4;
    if (EndsWith(target, ".webm")) return Form::WebM;
    std::error_code ec;
    if (std::filesystem::is_directory(target, ec)) return Form::Pictures;
    return Form::Unknown;
}

}  // namespace

FrameCapture::FrameCapture() = default;

FrameCapture::~FrameCapture() { Abandon(); }

bool FrameCapture::CheckTarget(const std::string& target, std::string& why) {
    switch (FormOf(target)) {
        case Form::Mp4:
        case Form::WebM:
            return AtomicFile::CheckTarget(target, why);
        case Form::Pictures: {
            std::error_code ec;
            std::string folder = target;
            while (folder.size() > 1 && folder.back() == '/') folder.pop_back();
            // A folder that does not exist yet passes; only something else already standing under
            // that name is refused.
            const auto status = std::filesystem::status(folder, ec);
            if (!ec && std::filesystem::exists(status) && !std::filesystem::is_directory(status)) {
                why = target + ": not a folder";
                return false;
            }
            return true;
        }
        case Form::Unknown:
            break;
    }
    why = target + ": name a .mp4 or .webm file, or a folder ending in / for PNG pictures";
    return false;
}

bool FrameCapture::Start(const std::string& target, double frameTime, std::string& error) {
    Abandon();
    if (!CheckTarget(target, error)) return false;
    // Written as a negation so that NaN is refused too.
    if (!(frameTime > 0)) {
        error = target + ": the frame time must be above 0";
        return false;
    }
    target_ = target;
    const Form form = FormOf(target);
    if (form == Form::Pictures) {
        pictures_ = std::make_unique<PngSequence>();
        if (!pictures_->Open(target, error)) {
            pictures_.reset();
            return false;
        }
    } else {
        video_ = std::make_unique<VideoFile>();
        const auto container = form == Form::Mp4 ? VideoFile::Container::Mp4 : VideoFile::Container::WebM;
        if (!video_->Open(target, container, 1.0 / frameTime, error)) {
            video_.reset();
            return false;
        }
    }
    soundError_.clear();
    // Hooked last: by now the writer is open and the old sound error cleared, so the first call to
    // OnSound finds both ready.
    AudioModule::SetCaptureTap(&FrameCapture::OnSound, this);
    return true;
}

bool FrameCapture::active() const { return video_ || pictures_; }

// Falls back to 0 once Finish or Abandon has dropped the writer, so read the count before either.
int64_t FrameCapture::framesWritten() const {
    if (video_) return video_->framesWritten();
    if (pictures_) return pictures_->framesWritten();
    return 0;
}

void FrameCapture::OnSound(const float* interleaved, int frames, void* self) {
    auto* c = static_cast<FrameCapture*>(self);
    if (c->pictures_) c->pictures_->AddSound(interleaved, frames);
    // After the first failure no more sound is queued, and the first message is the one kept.
    if (c->video_ && c->soundError_.empty()) c->video_->AddSound(interleaved, frames, c->soundError_);
}

bool FrameCapture::CaptureDrawnFrame(std::string& error) {
    if (!active()) {
        error = "no capture was started";
        return false;
    }
    if (!soundError_.empty()) {
        error = soundError_;
        return false;
    }
    RenderDevice& device = RenderModule::device();
    int width = 0, height = 0;
    if (!device.drawsPixels() || !device.ReadPixels(pixels_, width, height)) {
        error = target_ + ": the frame could not be read back from the graphics device";
        return false;
    }
    // Opaque, whatever alpha the frame was cleared with.
    for (size_t i = 3; i < pixels_.size(); i += 4) pixels_[i] = 255;
    if (video_) return video_->AddFrame(pixels_.data(), width, height, error);
    return pictures_->AddFrame(pixels_.data(), width, height, error);
}

bool FrameCapture::Finish(std::string& error) {
    // Unhooked before the writer is closed and destroyed, since OnSound reaches into it.
    AudioModule::SetCaptureTap(nullptr, nullptr);
    bool ok = true;
    if (!soundError_.empty()) {
        error = soundError_;
        ok = false;
        // A capture with broken sound is thrown away, not finished without it.
        Abandon();
    } else if (video_) {
        ok = video_->Finish(error);
    } else if (pictures_) {
        ok = pictures_->Finish(error);
    }
    video_.reset();
    pictures_.reset();
    return ok;
}

void FrameCapture::Abandon() {
    // An idle object leaves the tap alone, as it may have been set by another capture.
    if (active()) AudioModule::SetCaptureTap(nullptr, nullptr);
    if (video_) video_->Abandon();
    if (pictures_) pictures_->Abandon();
    video_.reset();
    pictures_.reset();
}

}  // namespace Engine
