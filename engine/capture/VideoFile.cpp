/*
 * Encodes pictures and sound into an MP4 or WebM file through FFmpeg, which is loaded at run time.
 * Open picks the encoders and makes a temporary file; the streams and header wait for the first
 * AddFrame, because only then is the picture size known. AddSound merely queues samples, and
 * AddFrame encodes its picture and then as many whole sound frames as the queue holds. Finish
 * drains the queue and both encoders, closes the file and renames it to the target, while Abandon
 * deletes it. All FFmpeg state lives in Encoder, whose existence means that a file is open.
 */
#include "engine/capture/VideoFile.h"

#include <dlfcn.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <system_error>
#include <vector>

#include "engine/core/AtomicFile.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/audio_fifo.h>
#include <libavutil/channel_layout.h>
#include <libavutil/imgutils.h>
#include <libavutil/opt.h>
#include <libswresample/swresample.h>
#include <libswscale/swscale.h>
}

namespace Engine {

namespace {

// FFmpeg is opened on the first capture instead of being linked: its libraries and what they need are some 150
// shared objects, which took most of the game's start-up (and --help's) to load.
#define WHIP_FFMPEG_FUNCTIONS(X) \
    X(avutil, av_audio_fifo_alloc) \
    X(avutil, av_audio_fifo_free) \
    X(avutil, av_audio_fifo_read) \
    X(avutil, av_audio_fifo_size) \
    X(avutil, av_audio_fifo_write) \
    X(avutil, av_channel_layout_copy) \
    X(avutil, av_channel_layout_default) \
    X(avutil, av_d2q) \
    X(avutil, av_dict_free) \
    X(avutil, av_dict_set) \
    X(avutil, av_frame_alloc) \
    X(avutil, av_frame_free) \
    X(avutil, av_frame_get_buffer) \
    X(avutil, av_frame_make_writable) \
    X(avutil, av_log_set_level) \
    X(avutil, av_strerror) \
    X(avcodec, av_packet_alloc) \
    X(avcodec, av_packet_free) \
    X(avcodec, av_packet_rescale_ts) \
    X(avcodec, avcodec_alloc_context3) \
    X(avcodec, avcodec_find_encoder_by_name) \
    X(avcodec, avcodec_free_context) \
    X(avcodec, avcodec_open2) \
    X(avcodec, avcodec_parameters_from_context) \
    X(avcodec, avcodec_receive_packet) \
    X(avcodec, avcodec_send_frame) \
    X(avformat, av_interleaved_write_frame) \
    X(avformat, av_write_trailer) \
    X(avformat, avformat_alloc_output_context2) \
    X(avformat, avformat_free_context) \
    X(avformat, avformat_new_stream) \
    X(avformat, avformat_write_header) \
    X(avformat, avio_closep) \
    X(avformat, avio_flush) \
    X(avformat, avio_open) \
    X(swresample, swr_alloc_set_opts2) \
    X(swresample, swr_convert) \
    X(swresample, swr_free) \
    X(swresample, swr_init) \
    X(swscale, sws_freeContext) \
    X(swscale, sws_getContext) \
    X(swscale, sws_scale)

// The enumerators share their names with the first column of the function list and index both the
// handles and kSonames, so the three must stay in step. kFfmpegLibraries is the count.
enum FfmpegLibrary { avutil, avcodec, avformat, swresample, swscale, kFfmpegLibraries };

// One pointer per listed function, under the function's own name, so calls read Av().name(...).
// decltype only takes the type from the header and creates no link dependency. A new FFmpeg call
// needs an entry in the list, unless it is inline in the headers, like av_inv_q.
struct Ffmpeg {
#define WHIP_FFMPEG_POINTER(library, name) decltype(&::name) name = nullptr;
    WHIP_FFMPEG_FUNCTIONS(WHIP_FFMPEG_POINTER)
#undef WHIP_FFMPEG_POINTER
    // Empty once every function is found; else what is missing.
    std::string error;
};

// The sonames of the headers built against, so that the structures agree.
const char* const kSonames[kFfmpegLibraries] = {
    "libavutil.so." AV_STRINGIFY(LIBAVUTIL_VERSION_MAJOR), "libavcodec.so." AV_STRINGIFY(LIBAVCODEC_VERSION_MAJOR),
    "libavformat.so." AV_STRINGIFY(LIBAVFORMAT_VERSION_MAJOR),
    "libswresample.so." AV_STRINGIFY(LIBSWRESAMPLE_VERSION_MAJOR),
    "libswscale.so." AV_STRINGIFY(LIBSWSCALE_VERSION_MAJOR)};

// Opens avutil first, as the other libraries build on it. A library that cannot be opened ends the
// search with the pointers still null, so callers must check error before using any of them.
Ffmpeg LoadFfmpeg() {
    Ffmpeg f;
    void* handles[kFfmpegLibraries] = {};
    for (int i = 0; i < kFfmpegLibraries; ++i) {
        // RTLD_LOCAL keeps the symbols out of the global scope; they are reached through the
        // handles alone.
        handles[i] = dlopen(kSonames[i], RTLD_NOW | RTLD_LOCAL);
        if (!handles[i]) {
            const char* why = dlerror();
            f.error = std::string("FFmpeg cannot be loaded (") + (why ? why : kSonames[i]) + ")";
            return f;
        }
    }
#define WHIP_FFMPEG_FIND(library, name)                                                            \
    f.name = reinterpret_cast<decltype(&::name)>(dlsym(handles[library], #name));                  \
    if (!f.name && f.error.empty()) f.error = std::string("FFmpeg lacks ") + #name + " (" + kSonames[library] + ")";
    WHIP_FFMPEG_FUNCTIONS(WHIP_FFMPEG_FIND)
#undef WHIP_FFMPEG_FIND
    return f;
}

// Loaded once, on first use; the libraries stay for the process.
const Ffmpeg& Av() {
    static const Ffmpeg f = LoadFfmpeg();
    return f;
}


// The mix is taken as 48 kHz stereo throughout: the queue, the resampler and the sound encoder all
// use these two values, and nothing here converts the rate.
constexpr int kSampleRate = 48000;
constexpr int kChannels = 2;

std::string AvError(int code) {
    char text[AV_ERROR_MAX_STRING_SIZE] = {};
    Av().av_strerror(code, text, sizeof text);
    return text;
}

// The names are tried in order of preference, so Vorbis is used only where Opus is missing.
const AVCodec* FindEncoder(std::initializer_list<const char*> names) {
    for (const char* n : names)
        if (const AVCodec* c = Av().avcodec_find_encoder_by_name(n)) return c;
    return nullptr;
}

}  // namespace

// Everything belonging to one output file. It is filled in two steps: Open sets the names, codecs,
// rate and queue, and Start makes the rest at the first picture. Its destructor frees the FFmpeg
// objects but leaves the temporary file, which Finish or Abandon has to remove.
struct VideoFile::Encoder {
    std::string path, temporary;
    Container container = Container::Mp4;
    AVRational frameRate{60, 1};
    const AVCodec* videoCodec = nullptr;
    const AVCodec* soundCodec = nullptr;

    AVFormatContext* format = nullptr;
    AVCodecContext* video = nullptr;
    AVCodecContext* sound = nullptr;
    AVStream* videoStream = nullptr;
    AVStream* soundStream = nullptr;
    SwsContext* scaler = nullptr;
    SwrContext* resampler = nullptr;
    // The mix as it comes (interleaved float stereo), until a whole encoder frame of it is there.
    AVAudioFifo* fifo = nullptr;
    std::vector<float> interleaved;
    AVFrame* picture = nullptr;
    AVFrame* samples = nullptr;
    AVPacket* packet = nullptr;
    // The encoded size, rounded down to even numbers and fixed by the first picture.
    int width = 0, height = 0;
    // Doubles as the timestamp of the next picture, in units of one frame.
    int64_t framesWritten = 0;
    // The timestamp of the next sound frame, in samples; it includes the silence padded onto the
    // last one.
    int64_t samplesWritten = 0;
    // Set once the header is written; Finish refuses a file that never got that far.
    bool started = false;

    ~Encoder() { Release(); }

    // Can be called again at no cost: each pointer is null afterwards, and the frees accept null
    // or are guarded. Finish and Abandon rely on this, as the destructor runs it a second time. It
    // needs FFmpeg loaded, which Open checks before it makes an Encoder.
    void Release() {
        if (format) {
            // The file handle is closed before the format context that holds it is freed.
            if (format->pb) Av().avio_closep(&format->pb);
            Av().avformat_free_context(format);
            format = nullptr;
        }
        Av().avcodec_free_context(&video);
        Av().avcodec_free_context(&sound);
        Av().sws_freeContext(scaler);
        scaler = nullptr;
        Av().swr_free(&resampler);
        if (fifo) Av().av_audio_fifo_free(fifo);
        fifo = nullptr;
        Av().av_frame_free(&picture);
        Av().av_frame_free(&samples);
        Av().av_packet_free(&packet);
        started = false;
    }

    // Sends frame (nullptr: drain) to the encoder and writes every packet it gives back.
    bool Encode(AVCodecContext* codec, AVStream* stream, AVFrame* frame, std::string& error) {
        // Each call takes packets until the encoder wants more input, so its output is empty again
        // when the next frame is sent.
        int rc = Av().avcodec_send_frame(codec, frame);
        if (rc < 0) {
            error = path + ": encoding failed (" + AvError(rc) + ")";
            return false;
        }
        for (;;) {
            rc = Av().avcodec_receive_packet(codec, packet);
            // EAGAIN means that more input is needed, EOF that a drain is complete; both are a
            // normal end. An encoder may hold frames back, so a call that writes no packet is no
            // failure.
            if (rc == AVERROR(EAGAIN) || rc == AVERROR_EOF) return true;
            if (rc < 0) {
                error = path + ": encoding failed (" + AvError(rc) + ")";
                return false;
            }
            // The encoder counts in its own time base, but the muxer may have picked another for
            // the stream when the header was written. With 1/60 against 1/1000, picture 90 goes
            // from 90 to 1500.
            Av().av_packet_rescale_ts(packet, codec->time_base, stream->time_base);
            packet->stream_index = stream->index;
            // Takes over the packet's data and leaves the packet blank, so one packet serves the
            // whole capture. It also orders the packets of both streams by time, which is why
            // sound may be sent after its picture.
            rc = Av().av_interleaved_write_frame(format, packet);
            if (rc < 0) {
                error = path + ": cannot be written (" + AvError(rc) + ")";
                return false;
            }
        }
    }

    bool OpenVideo(std::string& error) {
        video = Av().avcodec_alloc_context3(videoCodec);
        video->width = width;
        video->height = height;
        video->pix_fmt = AV_PIX_FMT_YUV420P;
        // One tick per picture, so the frame count can serve as the timestamp.
        video->time_base = av_inv_q(frameRate);
        video->framerate = frameRate;
        // At most 60 pictures between key frames, which is one second at 60 pictures a second.
        video->gop_size = 60;
        // Some containers keep the codec's setup data in their header instead of in the stream.
        // The flag has to be set before the encoder is opened, since that is when the data is
        // made.
        if (format->oformat->flags & AVFMT_GLOBALHEADER) video->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
        AVDictionary* options = nullptr;
        if (container == Container::Mp4) {
            Av().av_dict_set(&options, "preset", "veryfast", 0);
            Av().av_dict_set(&options, "crf", "18", 0);
        } else {
            // Constant quality at a speed that keeps up with a software renderer.
            video->bit_rate = 0;
            // For VP9 this is the only quality target while the bit rate is 0; with a bit rate
            // set, that would act as a cap on it.
            Av().av_dict_set(&options, "crf", "32", 0);
            Av().av_dict_set(&options, "deadline", "realtime", 0);
            Av().av_dict_set(&options, "cpu-used", "8", 0);
            Av().av_dict_set(&options, "row-mt", "1", 0);
        }
        int rc = Av().avcodec_open2(video, videoCodec, &options);
        // The encoder leaves the options it did not use in the dictionary, so it is freed on
        // success and failure alike.
        Av().av_dict_free(&options);
        if (rc < 0) {
            error = path + ": the " + std::string(videoCodec->name) + " encoder does not start (" + AvError(rc) + ")";
            return false;
        }
        videoStream = Av().avformat_new_stream(format, nullptr);
        videoStream->time_base = video->time_base;
        videoStream->avg_frame_rate = frameRate;
        // Copied after the encoder was opened, so that the setup data it made is included.
        Av().avcodec_parameters_from_context(videoStream->codecpar, video);

        picture = Av().av_frame_alloc();
        picture->format = AV_PIX_FMT_YUV420P;
        picture->width = width;
        picture->height = height;
        if (Av().av_frame_get_buffer(picture, 0) < 0) {
            error = path + ": out of memory for the picture";
            return false;
        }
        // Both sizes are the same: only the colour format changes.
        scaler = Av().sws_getContext(width, height, AV_PIX_FMT_RGBA, width, height, AV_PIX_FMT_YUV420P, SWS_BICUBIC,
                                nullptr, nullptr, nullptr);
        if (!scaler) {
            error = path + ": no colour conversion to YUV";
            return false;
        }
        return true;
    }

    bool OpenSound(std::string& error) {
        sound = Av().avcodec_alloc_context3(soundCodec);
        sound->sample_rate = kSampleRate;
        Av().av_channel_layout_default(&sound->ch_layout, kChannels);
        // The encoder's first listed format is the fallback, and planar float if it lists none.
        // The loop below then prefers the first float format: a list of 16-bit, then float, ends
        // up with float.
        sound->sample_fmt = soundCodec->sample_fmts ? soundCodec->sample_fmts[0] : AV_SAMPLE_FMT_FLTP;
        // Float when the encoder takes it: no loss before the encoder's own.
        for (const AVSampleFormat* f = soundCodec->sample_fmts; f && *f != AV_SAMPLE_FMT_NONE; ++f)
            if (*f == AV_SAMPLE_FMT_FLTP || *f == AV_SAMPLE_FMT_FLT) {
                sound->sample_fmt = *f;
                break;
            }
        sound->bit_rate = container == Container::Mp4 ? 192000 : 128000;
        // One tick per sample, matching the count kept in samplesWritten.
        sound->time_base = AVRational{1, kSampleRate};
        if (format->oformat->flags & AVFMT_GLOBALHEADER) sound->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
        int rc = Av().avcodec_open2(sound, soundCodec, nullptr);
        if (rc < 0) {
            error = path + ": the " + std::string(soundCodec->name) + " encoder does not start (" + AvError(rc) + ")";
            return false;
        }
        soundStream = Av().avformat_new_stream(format, nullptr);
        soundStream->time_base = sound->time_base;
        Av().avcodec_parameters_from_context(soundStream->codecpar, sound);

        AVChannelLayout stereo;
        Av().av_channel_layout_default(&stereo, kChannels);
        // Changes only the sample format and its arrangement in memory. The rates are equal, so
        // each call gives out as many samples as it takes in, and DrainSound can use one frame
        // size for both sides.
        rc = Av().swr_alloc_set_opts2(&resampler, &sound->ch_layout, sound->sample_fmt, kSampleRate, &stereo,
                                 AV_SAMPLE_FMT_FLT, kSampleRate, 0, nullptr);
        if (rc < 0 || Av().swr_init(resampler) < 0) {
            error = path + ": no sample conversion for the " + std::string(soundCodec->name) + " encoder";
            return false;
        }
        // An encoder that reports no fixed frame size gets 1024 samples at a time.
        const int frameSize = sound->frame_size > 0 ? sound->frame_size : 1024;
        samples = Av().av_frame_alloc();
        samples->format = sound->sample_fmt;
        samples->nb_samples = frameSize;
        samples->sample_rate = kSampleRate;
        Av().av_channel_layout_copy(&samples->ch_layout, &sound->ch_layout);
        // The buffer's size follows from the format, sample count and channel layout, so those are
        // set first.
        if (Av().av_frame_get_buffer(samples, 0) < 0) {
            error = path + ": out of memory for the sound";
            return false;
        }
        return true;
    }

    // The streams and the file, once the picture size is known.
    bool Start(std::string& error) {
        const char* formatName = container == Container::Mp4 ? "mp4" : "webm";
        int rc = Av().avformat_alloc_output_context2(&format, nullptr, formatName, temporary.c_str());
        if (rc < 0 || !format) {
            error = path + ": no " + std::string(formatName) + " writer in this FFmpeg";
            return false;
        }
        packet = Av().av_packet_alloc();
        // Both streams have to exist before the header is written, as the header describes them.
        // The video stream is made first and so gets index 0.
        if (!OpenVideo(error) || !OpenSound(error)) return false;
        // Opens the file that VideoFile::Open already made, and empties it.
        rc = Av().avio_open(&format->pb, temporary.c_str(), AVIO_FLAG_WRITE);
        if (rc < 0) {
            error = path + ": cannot be written (" + AvError(rc) + ")";
            return false;
        }
        AVDictionary* options = nullptr;
        // The index at the front: the clip plays while it downloads.
        if (container == Container::Mp4) Av().av_dict_set(&options, "movflags", "+faststart", 0);
        rc = Av().avformat_write_header(format, &options);
        Av().av_dict_free(&options);
        if (rc < 0) {
            error = path + ": cannot be written (" + AvError(rc) + ")";
            return false;
        }
        // Comes last, so a step that fails above leaves the file marked as not started.
        started = true;
        return true;
    }

    // Encodes whole sound frames from the queue; with last, the rest too.
    bool DrainSound(bool last, std::string& error) {
        // With 1024-sample frames at 60 pictures a second, each picture brings 800 samples: after
        // the first nothing is encoded, after the second 1600 are queued, one frame goes out and
        // 576 stay.
        const int frameSize = samples->nb_samples;
        while (Av().av_audio_fifo_size(fifo) >= frameSize || (last && Av().av_audio_fifo_size(fifo) > 0)) {
            // The encoder may still hold a reference to the last buffer; this gives the frame a
            // fresh one in that case, so queued sound is not overwritten.
            if (Av().av_frame_make_writable(samples) < 0) {
                error = path + ": out of memory for the sound";
                return false;
            }
            // Zeroed on every pass, because a short read fills only the front: 576 samples left
            // over are followed by 448 of silence.
            interleaved.assign(static_cast<size_t>(frameSize) * kChannels, 0.0f);
            void* planes[1] = {interleaved.data()};
            // The last frame is padded with silence to the encoder's frame size.
            Av().av_audio_fifo_read(fifo, planes, frameSize);
            const uint8_t* in[1] = {reinterpret_cast<const uint8_t*>(interleaved.data())};
            if (Av().swr_convert(resampler, samples->data, frameSize, in, frameSize) < 0) {
                error = path + ": the sound could not be converted for the encoder";
                return false;
            }
            // The timestamp comes from the samples sent so far, so sound keeps its own exact clock
            // whatever the picture rate.
            samples->pts = samplesWritten;
            samplesWritten += frameSize;
            if (!Encode(sound, soundStream, samples, error)) return false;
        }
        return true;
    }
};

VideoFile::VideoFile() = default;

VideoFile::~VideoFile() { Abandon(); }

bool VideoFile::Open(const std::string& path, Container container, double framesPerSecond, std::string& error) {
    Abandon();
    if (!AtomicFile::CheckTarget(path, error)) return false;
    // Refuses NaN as well as zero and negative rates.
    if (!(framesPerSecond > 0)) {
        error = path + ": the frame rate must be above 0";
        return false;
    }
    // This check guards every other FFmpeg call in the file: without it they would go through null
    // pointers.
    if (!Av().error.empty()) {
        error = path + ": " + Av().error;
        return false;
    }
    Av().av_log_set_level(AV_LOG_ERROR);
    auto e = std::make_unique<Encoder>();
    e->path = path;
    e->container = container;
    // Finds the nearest fraction with terms up to 100000, so that 60.0 becomes 60/1 and
    // 29.97002997 becomes 30000/1001.
    e->frameRate = Av().av_d2q(framesPerSecond, 100000);
    if (container == Container::Mp4) {
        e->videoCodec = FindEncoder({"libx264"});
        e->soundCodec = FindEncoder({"aac"});
        if (!e->videoCodec) error = path + ": this FFmpeg has no H.264 encoder (libx264)";
        else if (!e->soundCodec) error = path + ": this FFmpeg has no AAC encoder";
    } else {
        e->videoCodec = FindEncoder({"libvpx-vp9"});
        e->soundCodec = FindEncoder({"libopus", "libvorbis"});
        if (!e->videoCodec) error = path + ": this FFmpeg has no VP9 encoder (libvpx-vp9)";
        else if (!e->soundCodec) error = path + ": this FFmpeg has no Opus or Vorbis encoder";
    }
    if (!e->videoCodec || !e->soundCodec) return false;
    // Room for one second to begin with; writing more makes the queue grow.
    e->fifo = Av().av_audio_fifo_alloc(AV_SAMPLE_FMT_FLT, kChannels, kSampleRate);
    // Beside the target, so that the rename stays on one file system and is atomic.
    e->temporary = path + ".part-" + std::to_string(static_cast<long>(::getpid()));
    // Made now, so that a bad folder or a full disk stops the run before its first frame.
    std::FILE* probe = std::fopen(e->temporary.c_str(), "wb");
    if (!probe) {
        error = path + ": cannot be written (" + std::string(std::strerror(errno)) + ")";
        return false;
    }
    // Only the empty file is wanted here. Encoder::Start opens it again by name.
    std::fclose(probe);
    // Handed over last, so a failed Open leaves no file open.
    encoder_ = std::move(e);
    return true;
}

bool VideoFile::isOpen() const { return encoder_ != nullptr; }

int64_t VideoFile::framesWritten() const { return encoder_ ? encoder_->framesWritten : 0; }

bool VideoFile::AddFrame(const uint8_t* rgba, int width, int height, std::string& error) {
    Encoder* e = encoder_.get();
    if (!e) {
        error = "no video file is open";
        return false;
    }
    // YUV 4:2:0 stores colour once for each 2x2 block, so an odd last column or row is dropped:
    // 1279x719 is encoded as 1278x718.
    const int evenWidth = width & ~1, evenHeight = height & ~1;
    if (!e->started) {
        if (evenWidth < 2 || evenHeight < 2) {
            error = e->path + ": a " + std::to_string(width) + "x" + std::to_string(height) + " picture is too small";
            return false;
        }
        e->width = evenWidth;
        e->height = evenHeight;
        if (!e->Start(error)) return false;
    } else if (evenWidth != e->width || evenHeight != e->height) {
        error = e->path + ": the picture changed size to " + std::to_string(width) + "x" + std::to_string(height) +
                " during the capture";
        return false;
    }
    // As with the sound, the encoder may still be reading the previous picture's buffer.
    if (Av().av_frame_make_writable(e->picture) < 0) {
        error = e->path + ": out of memory for the picture";
        return false;
    }
    const uint8_t* source[1] = {rgba};
    // The stride uses the full width, not the even one: a 1279-pixel row is 5116 bytes long
    // although 1278 pixels of it are read. Using the even width would slant the picture.
    const int stride[1] = {width * 4};
    Av().sws_scale(e->scaler, source, stride, 0, e->height, e->picture->data, e->picture->linesize);
    e->picture->pts = e->framesWritten;
    if (!e->Encode(e->video, e->videoStream, e->picture, error)) return false;
    ++e->framesWritten;
    // Sound is encoded only here and in Finish, when the header is known to be written. What
    // arrives before the first picture waits in the queue.
    return e->DrainSound(false, error);
}

bool VideoFile::AddSound(const float* interleaved, int frames, std::string& error) {
    Encoder* e = encoder_.get();
    // Sound that comes with no file open, or an empty block, is ignored and does not count as an
    // error.
    if (!e || frames <= 0) return true;
    // The queue's interface wants non-const pointers, but writing to it only reads the samples.
    void* planes[1] = {const_cast<float*>(interleaved)};
    if (Av().av_audio_fifo_write(e->fifo, planes, frames) < frames) {
        error = e->path + ": out of memory for the sound";
        return false;
    }
    return true;
}

bool VideoFile::Finish(std::string& error) {
    Encoder* e = encoder_.get();
    // With nothing open there is nothing to finish, and that counts as success.
    if (!e) return true;
    bool ok = true;
    if (!e->started) {
        error = e->path + ": no frame was drawn";
        ok = false;
    }
    // The order matters: the remaining sound goes in first, then both encoders are drained with a
    // null frame, after which they accept no more input. The first failure skips the rest and
    // keeps its message.
    ok = ok && e->DrainSound(true, error) && e->Encode(e->video, e->videoStream, nullptr, error) &&
         e->Encode(e->sound, e->soundStream, nullptr, error);
    if (ok) {
        // Completes the container, so it has to follow the last packet of both streams.
        int rc = Av().av_write_trailer(e->format);
        if (rc < 0) {
            error = e->path + ": cannot be written (" + AvError(rc) + ")";
            ok = false;
        }
    }
    if (ok && e->format->pb) {
        // Buffered bytes reach the disk here: a full disk shows up now or not at all.
        Av().avio_flush(e->format->pb);
        // Read before closing, because avio_closep frees the context and sets the pointer to null.
        // An earlier write error takes precedence over the result of the close.
        const int failed = e->format->pb->error;
        const int rc = Av().avio_closep(&e->format->pb);
        if (failed < 0 || rc < 0) {
            error = e->path + ": cannot be written (" + AvError(failed < 0 ? failed : rc) + ")";
            ok = false;
        }
    }
    // Closes the file on the failure paths too, before it is renamed or removed.
    e->Release();
    std::error_code ec;
    if (ok) {
        // Replaces an existing file of that name in one step, so the old clip stays until the new
        // one is complete.
        std::filesystem::rename(e->temporary, e->path, ec);
        if (ec) {
            error = e->path + ": cannot be written (" + ec.message() + ")";
            ok = false;
        }
    }
    if (!ok) std::filesystem::remove(e->temporary, ec);
    encoder_.reset();
    return ok;
}

void VideoFile::Abandon() {
    if (!encoder_) return;
    // The file is closed before it is deleted, and encoder_ is reset last because it holds the
    // file's name.
    encoder_->Release();
    std::error_code ec;
    std::filesystem::remove(encoder_->temporary, ec);
    encoder_.reset();
}

}  // namespace Engine
