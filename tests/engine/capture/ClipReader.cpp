/*
 * Decodes a whole media file with FFmpeg and sums it up: codecs, rates, picture size, frame and
 * sample counts, and a hash of the pictures. It opens a decoder for the best video and the best
 * audio stream, feeds each its packets in file order and then flushes both. A file without one of
 * the two still yields the other's details.
 */
#include "tests/engine/capture/ClipReader.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
}

namespace Engine {

namespace {

// Owns the codec context, so it is freed even when Open fails after allocating it.
struct Decoder {
    AVCodecContext* codec = nullptr;
    int stream = -1;
    ~Decoder() { avcodec_free_context(&codec); }
    bool Open(AVFormatContext* format, AVMediaType type) {
        stream = av_find_best_stream(format, type, -1, -1, nullptr, 0);
        if (stream < 0) return false;
        const AVCodecParameters* p = format->streams[stream]->codecpar;
        const AVCodec* c = avcodec_find_decoder(p->codec_id);
        if (!c) return false;
        codec = avcodec_alloc_context3(c);
        avcodec_parameters_to_context(codec, p);
        return avcodec_open2(codec, c, nullptr) == 0;
    }
};

}  // namespace

ClipInfo ReadClip(const std::string& path) {
    ClipInfo info;
    // This setting holds for the whole process, not just for this call.
    av_log_set_level(AV_LOG_FATAL);
    AVFormatContext* format = nullptr;
    if (avformat_open_input(&format, path.c_str(), nullptr, nullptr) < 0) return info;
    if (avformat_find_stream_info(format, nullptr) < 0) {
        avformat_close_input(&format);
        return info;
    }
    Decoder video, sound;
    const bool hasVideo = video.Open(format, AVMEDIA_TYPE_VIDEO);
    const bool hasSound = sound.Open(format, AVMEDIA_TYPE_AUDIO);
    if (hasVideo) {
        info.videoCodec = video.codec->codec->name;
        info.frameRate = av_q2d(format->streams[video.stream]->avg_frame_rate);
    }
    if (hasSound) {
        info.soundCodec = sound.codec->codec->name;
        info.soundRate = sound.codec->sample_rate;
    }
    info.opened = true;
    uint64_t hash = 1469598103934665603ull;
    AVPacket* packet = av_packet_alloc();
    AVFrame* frame = av_frame_alloc();
    // A packet may yield no frame or several, so frames are taken until the decoder has no more to
    // give. Doing so after each packet keeps it ready to accept the next.
    auto drain = [&](Decoder& d, bool isVideo) {
        while (avcodec_receive_frame(d.codec, frame) == 0) {
            if (isVideo) {
                ++info.frames;
                info.width = frame->width;
                info.height = frame->height;
                // Hashes the first plane only, width bytes from each row. Rows are linesize apart,
                // which can exceed the width, and that padding must stay out of the hash.
                for (int y = 0; y < frame->height; ++y)
                    for (int x = 0; x < frame->width; ++x)
                        hash = (hash ^ frame->data[0][y * frame->linesize[0] + x]) * 1099511628211ull;
            } else {
                // nb_samples counts per channel, so stereo does not double the total.
                info.soundSamples += frame->nb_samples;
            }
        }
    };
    while (av_read_frame(format, packet) >= 0) {
        if (hasVideo && packet->stream_index == video.stream) {
            avcodec_send_packet(video.codec, packet);
            drain(video, true);
        } else if (hasSound && packet->stream_index == sound.stream) {
            avcodec_send_packet(sound.codec, packet);
            drain(sound, false);
        }
        // Each successful read hands over a new reference, so packets of other streams must be
        // released too.
        av_packet_unref(packet);
    }
    if (hasVideo) {
        // A null packet marks the end of the stream. Without it, frames the decoder still holds
        // back for reordering would be missing from the count and the hash.
        avcodec_send_packet(video.codec, nullptr);
        drain(video, true);
    }
    if (hasSound) {
        avcodec_send_packet(sound.codec, nullptr);
        drain(sound, false);
    }
    info.pictureHash = hash;
    av_frame_free(&frame);
    av_packet_free(&packet);
    avformat_close_input(&format);
    return info;
}

}  // namespace Engine
