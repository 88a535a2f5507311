/*
 * Keeps the latest mixed frames in one ring buffer per channel and answers requests for the newest
 * samples or their spectrum. Writing splits an interleaved block into the rings and advances a
 * running frame count, from which readers work out where the newest samples lie. Size and channel
 * are checked first; a bad request returns false and is logged at most once between clears. Rings,
 * scratch block and error list form one static state without a lock, so reading and writing must
 * not overlap across threads.
 */
#include "engine/audio/AudioOutput.h"

#include <algorithm>
#include <array>
#include <cassert>
#include <string>

#include "engine/audio/FrequencyAnalyzer.h"
#include "engine/core/Log.h"

namespace Engine {

namespace {

static_assert((AudioOutput::historyFrames & (AudioOutput::historyFrames - 1)) == 0, "history must be a power of two");
// Masking equals the remainder only for a power of two, hence the assertion above. With a history
// of 1024 frames, for example, frame 1030 would land in slot 6.
constexpr int64_t kMask = AudioOutput::historyFrames - 1;

// A bad request already reported this run, so that a reader calling every frame logs it once.
struct Reported {
    // 'o' for output data, 's' for spectrum data, so the same wrong count is reported separately
    // for each.
    char kind;
    int count;
    int channel;
};

struct OutputState {
    std::array<std::array<float, AudioOutput::historyFrames>, AudioOutput::channels> history{};
    // Total frames since the last Clear, not a ring index; it keeps growing and is masked on use.
    int64_t written = 0;
    std::array<float, AudioOutput::historyFrames> scratch{};
    std::array<Reported, 16> reported{};
    int reportedCount = 0;
};

OutputState& outputState() {
    static OutputState o;
    return o;
}

void ReportOnce(char kind, int count, int channel, const std::string& message) {
    auto& o = outputState();
    for (int i = 0; i < o.reportedCount; ++i) {
        const Reported& r = o.reported[static_cast<size_t>(i)];
        if (r.kind == kind && r.count == count && r.channel == channel) return;
    }
    // Past a handful of different mistakes the reader is broken anyway; more lines would only flood the log.
    if (o.reportedCount == static_cast<int>(o.reported.size())) return;
    o.reported[static_cast<size_t>(o.reportedCount++)] = {kind, count, channel};
    Log::Error(message);
}

// The newest count samples of a channel into out, oldest first. count <= historyFrames.
void CopyLatest(int channel, int count, float* out) {
    auto& o = outputState();
    const auto& h = o.history[static_cast<size_t>(channel)];
    // Negative while fewer than count frames have been written, and those places read as silence.
    // With 100 written and 256 asked for, start is -156: out gets 156 zeros, then the 100 real
    // samples.
    int64_t start = o.written - count;
    for (int i = 0; i < count; ++i) {
        int64_t frame = start + i;
        out[i] = frame < 0 ? 0.0f : h[static_cast<size_t>(frame & kMask)];
    }
}

bool OutputData(float* samples, int count, int channel) {
    if (count < 0 || count > AudioOutput::historyFrames) {
        ReportOnce('o', count, channel,
                   "GetOutputData: " + std::to_string(count) + " samples asked for; 0 to " +
                       std::to_string(AudioOutput::historyFrames) + " are kept");
        // The whole buffer is zeroed, even beyond what the history holds, so a reader that ignores
        // the result does not use stale values. A negative count leaves nothing to fill.
        if (count > 0) std::fill(samples, samples + count, 0.0f);
        return false;
    }
    // A null buffer is accepted together with a count of 0, as an empty span may give.
    assert((samples || count == 0) && "GetOutputData: no buffer for the samples");
    if (channel < 0 || channel >= AudioOutput::channels) {
        // Recorded with -1 in place of the count, so that a wrong channel is logged once however
        // many sizes are tried with it.
        ReportOnce('o', -1, channel,
                   "GetOutputData: channel " + std::to_string(channel) + " does not exist (0 is left, 1 right)");
        std::fill(samples, samples + count, 0.0f);
        return false;
    }
    CopyLatest(channel, count, samples);
    return true;
}

bool SpectrumData(float* spectrum, int count, int channel, FFTWindow window) {
    if (!FrequencyAnalyzer::IsValidSize(count)) {
        ReportOnce('s', count, channel,
                   "GetSpectrumData: size " + std::to_string(count) +
                       " is not a power of two from 64 to 8192; the spectrum is left at zeros");
        if (spectrum && count > 0) std::fill(spectrum, spectrum + count, 0.0f);
        return false;
    }
    assert(spectrum && "GetSpectrumData: no buffer for the spectrum");
    if (channel < 0 || channel >= AudioOutput::channels) {
        ReportOnce('s', -1, channel,
                   "GetSpectrumData: channel " + std::to_string(channel) + " does not exist (0 is left, 1 right)");
        // count has passed the size check by now, so it can be used for the fill as it is.
        std::fill(spectrum, spectrum + count, 0.0f);
        return false;
    }
    float* block = outputState().scratch.data();
    // The analysis takes two samples per spectrum value: a spectrum of 1024 reads the newest 2048.
    // Twice the largest accepted size must therefore fit in historyFrames, which bounds both the
    // rings and the scratch block.
    CopyLatest(channel, 2 * count, block);
    FrequencyAnalyzer::Analyze(block, count, window, spectrum);
    return true;
}

}  // namespace

bool AudioOutput::GetOutputData(std::span<float> samples, int channel) {
    return OutputData(samples.data(), static_cast<int>(samples.size()), channel);
}

bool AudioOutput::GetOutputData(float* samples, int count, int channel) { return OutputData(samples, count, channel); }

bool AudioOutput::GetSpectrumData(std::span<float> spectrum, int channel, FFTWindow window) {
    return SpectrumData(spectrum.data(), static_cast<int>(spectrum.size()), channel, window);
}

bool AudioOutput::GetSpectrumData(float* spectrum, int count, int channel, FFTWindow window) {
    return SpectrumData(spectrum, count, channel, window);
}

int64_t AudioOutput::framesWritten() { return outputState().written; }

void AudioOutput::Write(const float* interleaved, int frames) {
    auto& o = outputState();
    for (int i = 0; i < frames; ++i) {
        const size_t slot = static_cast<size_t>((o.written + i) & kMask);
        o.history[0][slot] = interleaved[2 * i];
        o.history[1][slot] = interleaved[2 * i + 1];
    }
    // Advanced only after the loop, because the slots above are counted from the old value.
    o.written += frames;
}

void AudioOutput::Clear() {
    auto& o = outputState();
    for (auto& h : o.history) h.fill(0.0f);
    o.written = 0;
    // Resetting the count is enough: ReportOnce looks no further than it and overwrites the old
    // entries.
    o.reportedCount = 0;
}

}  // namespace Engine
