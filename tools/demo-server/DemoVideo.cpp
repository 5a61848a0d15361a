// demo-video OUT_FILE: encodes the demo server's short video with FFmpeg's libraries: three
// seconds of a hill under a sky, with a sun that rises and a square that slides across, 320 × 180
// at 15 frames a second, MPEG-4 in an MP4 file. Run by the build; the frames are drawn here.

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/opt.h>
#include <libswscale/swscale.h>
}

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <vector>

namespace {

// Both sides are even, so the 4:2:0 chroma planes come out at exactly half size, 160 × 90.
constexpr int kWidth = 320;
constexpr int kHeight = 180;
constexpr int kRate = 15;
// 45 frames, numbered 0 to 44; the number is also the frame's timestamp.
constexpr int kFrames = 3 * kRate;

struct Rgb {
    uint8_t r, g, b;
};

// One frame of the scene at frame number n, RGB24.
std::vector<uint8_t> drawFrame(int n)
{
    std::vector<uint8_t> rgb(size_t(kWidth) * kHeight * 3);
    // t runs from 0 to 44/45 and stops just short of 1. The sun therefore goes from (40, 120) to
    // about (275, 40), and the square's left edge from -40, wholly outside the picture, to about
    // 351, past the right edge at 320.
    const double t = double(n) / kFrames;
    const double sunX = 40 + 240 * t;
    const double sunY = 120 - 80 * std::sin(t * M_PI / 2);
    const double square = -40 + 400 * t;
    for (int y = 0; y < kHeight; ++y) {
        for (int x = 0; x < kWidth; ++x) {
            // y grows downward, so the edge of the green ground lies at y = 150 in the middle and
            // at about y = 100 at both sides.
            const double hill = 120 + 30 * std::cos((x - 160) / 70.0);
            // The tests below paint over one another, so their order is the depth: sky, sun,
            // ground, square. Moving the sun's test after the ground's would put the sun in front
            // of the land.
            Rgb c { uint8_t(90 + y / 3), uint8_t(150 + y / 4), 235 };
            if (std::hypot(x - sunX, y - sunY) < 18)
                c = { 250, 200, 60 };
            if (y > hill)
                c = { 60, uint8_t(150 - (y - hill) / 2), 70 };
            if (x >= square && x < square + 36 && y >= 130 && y < 166)
                c = { 212, 44, 44 };
            uint8_t* p = &rgb[(size_t(y) * kWidth + x) * 3];
            p[0] = c.r;
            p[1] = c.g;
            p[2] = c.b;
        }
    }
    return rgb;
}

// Returns false so that a caller can report and fail in one expression, as in "return fail(...)"
// or "ok = call >= 0 || fail(...)".
bool fail(const char* what)
{
    std::fprintf(stderr, "demo-video: %s\n", what);
    return false;
}

// Moves what the encoder has ready into the file. Called after each frame sent and once more after
// the flush. EAGAIN (the encoder wants another frame) and EOF (the flush is complete) are both the
// normal end of the loop.
bool writePackets(AVCodecContext* encoder, AVFormatContext* format, AVStream* stream, AVPacket* packet)
{
    for (;;) {
        int status = avcodec_receive_packet(encoder, packet);
        if (status == AVERROR(EAGAIN) || status == AVERROR_EOF)
            return true;
        if (status < 0)
            return fail("cannot encode a frame");
        // The encoder counts in 1/15 s, but writing the header may have given the stream a finer
        // time base; unscaled timestamps would then play at the wrong speed.
        av_packet_rescale_ts(packet, encoder->time_base, stream->time_base);
        packet->stream_index = stream->index;
        // This call takes over the packet's data and leaves the packet blank, so the same packet
        // serves the next round without an unref.
        if (av_interleaved_write_frame(format, packet) < 0)
            return fail("cannot write a frame");
    }
}

// Each stage runs only while `ok` holds, and every path past the muxer check reaches the clean-up
// at the end, so a new stage should clear `ok` rather than return.
bool encode(const char* path)
{
    const AVCodec* codec = avcodec_find_encoder(AV_CODEC_ID_MPEG4);
    if (!codec)
        return fail("no MPEG-4 encoder");
    AVFormatContext* format = nullptr;
    // The container is named outright because the path ends in ".part", from which FFmpeg could
    // not tell the format.
    if (avformat_alloc_output_context2(&format, nullptr, "mp4", path) < 0 || !format)
        return fail("no MP4 muxer");
    AVStream* stream = avformat_new_stream(format, nullptr);
    AVCodecContext* encoder = avcodec_alloc_context3(codec);
    AVFrame* frame = av_frame_alloc();
    AVPacket* packet = av_packet_alloc();
    SwsContext* scaler = sws_getContext(kWidth, kHeight, AV_PIX_FMT_RGB24, kWidth, kHeight, AV_PIX_FMT_YUV420P,
        SWS_BILINEAR, nullptr, nullptr, nullptr);
    bool ok = stream && encoder && frame && packet && scaler;
    if (ok) {
        encoder->width = kWidth;
        encoder->height = kHeight;
        encoder->pix_fmt = AV_PIX_FMT_YUV420P;
        // With a tick of 1/15 s the frame number can be used as the timestamp: frame 30 is shown
        // at 2 s.
        encoder->time_base = { 1, kRate };
        encoder->framerate = { kRate, 1 };
        encoder->gop_size = kRate; // a key frame each second keeps seeking cheap
        encoder->max_b_frames = 0;
        encoder->bit_rate = 400000;
        // MP4 keeps the codec's headers once in the file header instead of in the key frames. The
        // flag has to be set before the encoder is opened.
        if (format->oformat->flags & AVFMT_GLOBALHEADER)
            encoder->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
        ok = avcodec_open2(encoder, codec, nullptr) >= 0 || fail("cannot open the encoder");
    }
    if (ok) {
        stream->time_base = encoder->time_base;
        stream->avg_frame_rate = encoder->framerate;
        // The order matters: the parameters are copied from the opened encoder, and the header
        // needs both them and an open file.
        ok = avcodec_parameters_from_context(stream->codecpar, encoder) >= 0
            && avio_open(&format->pb, path, AVIO_FLAG_WRITE) >= 0 && avformat_write_header(format, nullptr) >= 0;
        if (!ok)
            fail("cannot start the file");
    }
    if (ok) {
        frame->format = encoder->pix_fmt;
        frame->width = kWidth;
        frame->height = kHeight;
        // The buffer is sized from the format, width and height set just above.
        ok = av_frame_get_buffer(frame, 0) >= 0 || fail("no frame buffer");
    }
    for (int n = 0; ok && n < kFrames; ++n) {
        // The encoder may still hold a reference to the last picture; this gives the frame a
        // buffer of its own before it is drawn over.
        ok = av_frame_make_writable(frame) >= 0;
        const auto rgb = drawFrame(n);
        const uint8_t* source[1] = { rgb.data() };
        const int strides[1] = { kWidth * 3 };
        // Same size in and out, so this just converts the colours. Source rows are packed, 960
        // bytes each, while the frame's rows may be padded, hence its own line sizes.
        sws_scale(scaler, source, strides, 0, kHeight, frame->data, frame->linesize);
        frame->pts = n;
        ok = ok && avcodec_send_frame(encoder, frame) >= 0 && writePackets(encoder, format, stream, packet);
    }
    // A null frame tells the encoder that no more will come, so that it gives up any packets it
    // still holds. The trailer then writes the index, without which the MP4 cannot be played.
    if (ok)
        ok = avcodec_send_frame(encoder, nullptr) >= 0 && writePackets(encoder, format, stream, packet)
            && av_write_trailer(format) >= 0;
    // Freeing the format context does not close the file opened by avio_open, so it is closed
    // first.
    if (format && format->pb)
        avio_closep(&format->pb);
    // These calls accept null, so a partly failed set-up needs no special case. The stream goes
    // with its format context.
    sws_freeContext(scaler);
    av_packet_free(&packet);
    av_frame_free(&frame);
    avcodec_free_context(&encoder);
    avformat_free_context(format);
    return ok;
}

}

// Encodes into OUT_FILE.part and renames it at the end, so a failed run leaves no half-written
// OUT_FILE for the build to pick up. Exits with 2 for wrong arguments, 1 for a failure and 0 when
// the file is in place.
int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: demo-video OUT_FILE\n");
        return 2;
    }
    av_log_set_level(AV_LOG_ERROR);
    std::error_code error;
    // A failure here is not reported, and a bare file name has no parent to create; if the folder
    // is really missing, opening the file fails instead.
    std::filesystem::create_directories(std::filesystem::path(argv[1]).parent_path(), error);
    const std::string temporary = std::string(argv[1]) + ".part";
    if (!encode(temporary.c_str())) {
        std::filesystem::remove(temporary, error);
        return 1;
    }
    // Replaces an existing file. The call clears `error` when it succeeds, so nothing left from
    // the folder step affects the exit code.
    std::filesystem::rename(temporary, argv[1], error);
    return error ? 1 : 0;
}
