#include "platform/services/FfmpegMediaEngine.h"

#include "platform/base/BackgroundQueue.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/imgutils.h>
#include <libswscale/swscale.h>
}

#include <cmath>
#include <mutex>

namespace services {

namespace {

struct FormatCloser {
    void operator()(AVFormatContext* context) const { avformat_close_input(&context); }
};
struct CodecFreer {
    void operator()(AVCodecContext* context) const { avcodec_free_context(&context); }
};
struct FrameFreer {
    void operator()(AVFrame* frame) const { av_frame_free(&frame); }
};
struct PacketFreer {
    void operator()(AVPacket* packet) const { av_packet_free(&packet); }
};
struct ScalerFreer {
    void operator()(SwsContext* context) const { sws_freeContext(context); }
};

int interruptWhenCancelled(void* flag)
{
    return flag && static_cast<const std::atomic<bool>*>(flag)->load() ? 1 : 0;
}

class FfmpegSource final : public MediaSource {
public:
    FfmpegSource(std::unique_ptr<AVFormatContext, FormatCloser> format, std::unique_ptr<AVCodecContext, CodecFreer> decoder,
        int videoStream)
        : m_format(std::move(format))
        , m_decoder(std::move(decoder))
        , m_stream(videoStream)
        , m_frame(av_frame_alloc())
        , m_packet(av_packet_alloc())
    {
        // The engine's cancel flag belongs to the opening only; reading frames later never stops.
        m_format->interrupt_callback = { nullptr, nullptr };
        const AVFormatContext& container = *m_format;
        if (container.duration != AV_NOPTS_VALUE && container.duration > 0) {
            m_duration = double(container.duration) / AV_TIME_BASE;
        } else if (m_stream >= 0) {
            const AVStream& stream = *container.streams[m_stream];
            if (stream.duration != AV_NOPTS_VALUE)
                m_duration = double(stream.duration) * av_q2d(stream.time_base);
        }
        for (unsigned i = 0; i < container.nb_streams; ++i) {
            const AVCodecParameters& parameters = *container.streams[i]->codecpar;
            MediaTrack track;
            if (parameters.codec_type == AVMEDIA_TYPE_VIDEO) {
                track.kind = MediaTrack::Kind::Video;
                track.naturalSize = { double(parameters.width), double(parameters.height) };
            } else if (parameters.codec_type == AVMEDIA_TYPE_AUDIO) {
                track.kind = MediaTrack::Kind::Audio;
            }
            m_tracks.push_back(track);
        }
    }

    double duration() const override { return m_duration; }
    std::vector<MediaTrack> tracks() const override { return m_tracks; }

    std::shared_ptr<ui::Image> frameAt(double seconds) override
    {
        if (m_stream < 0 || !m_decoder)
            return nullptr;
        const AVStream& stream = *m_format->streams[m_stream];
        const double timeBase = av_q2d(stream.time_base);
        const double frameLength = frameDuration();
        if (m_picture && seconds >= m_pictureTime && seconds < m_pictureTime + frameLength)
            return m_picture;
        // Decoding on from the frame shown is cheaper than a seek when the time lies a little
        // ahead, as it does while the video plays.
        const bool goOn = m_picture && seconds > m_pictureTime && seconds - m_pictureTime < 2.0;
        if (!goOn) {
            const int64_t target = int64_t(std::floor(std::max(0.0, seconds) / timeBase));
            if (av_seek_frame(m_format.get(), m_stream, target, AVSEEK_FLAG_BACKWARD) < 0)
                return m_picture;
            avcodec_flush_buffers(m_decoder.get());
        }
        std::shared_ptr<ui::Image> best = goOn ? m_picture : nullptr;
        double bestTime = goOn ? m_pictureTime : -1;
        bool ended = false;
        while (!ended) {
            int received = avcodec_receive_frame(m_decoder.get(), m_frame.get());
            if (received == AVERROR(EAGAIN)) {
                int read = av_read_frame(m_format.get(), m_packet.get());
                if (read < 0) {
                    avcodec_send_packet(m_decoder.get(), nullptr); // drain what the decoder holds
                } else {
                    if (m_packet->stream_index == m_stream)
                        avcodec_send_packet(m_decoder.get(), m_packet.get());
                    av_packet_unref(m_packet.get());
                }
                continue;
            }
            if (received < 0)
                break; // the end of the file, or a broken one
            const int64_t pts = m_frame->best_effort_timestamp;
            const double time = pts == AV_NOPTS_VALUE ? bestTime + frameLength : pts * timeBase;
            if (time <= seconds + 1e-6 || !best) {
                best = toImage(*m_frame);
                bestTime = time;
            }
            ended = time + frameLength > seconds;
            av_frame_unref(m_frame.get());
        }
        if (best) {
            m_picture = best;
            m_pictureTime = bestTime;
        }
        return best;
    }

private:
    double frameDuration() const
    {
        AVRational rate = m_format->streams[m_stream]->avg_frame_rate;
        return rate.num > 0 && rate.den > 0 ? 1.0 / av_q2d(rate) : 1.0 / 25;
    }

    std::shared_ptr<ui::Image> toImage(const AVFrame& frame)
    {
        const int width = frame.width;
        const int height = frame.height;
        if (width <= 0 || height <= 0)
            return nullptr;
        m_scaler.reset(sws_getCachedContext(m_scaler.release(), width, height, AVPixelFormat(frame.format), width, height,
            AV_PIX_FMT_RGBA, SWS_BILINEAR, nullptr, nullptr, nullptr));
        if (!m_scaler)
            return nullptr;
        std::vector<uint8_t> pixels(size_t(width) * size_t(height) * 4);
        uint8_t* planes[4] = { pixels.data(), nullptr, nullptr, nullptr };
        int strides[4] = { width * 4, 0, 0, 0 };
        sws_scale(m_scaler.get(), frame.data, frame.linesize, 0, height, planes, strides);
        return std::make_shared<ui::Image>(width, height, std::move(pixels));
    }

    std::unique_ptr<AVFormatContext, FormatCloser> m_format;
    std::unique_ptr<AVCodecContext, CodecFreer> m_decoder;
    int m_stream;
    std::unique_ptr<AVFrame, FrameFreer> m_frame;
    std::unique_ptr<AVPacket, PacketFreer> m_packet;
    std::unique_ptr<SwsContext, ScalerFreer> m_scaler;
    double m_duration { 0 };
    std::vector<MediaTrack> m_tracks;
    std::shared_ptr<ui::Image> m_picture; // the frame decoded last, shown from m_pictureTime
    double m_pictureTime { -1 };
};

}

FfmpegMediaEngine::FfmpegMediaEngine()
    : m_cancelled(std::make_shared<std::atomic<bool>>(false))
    , m_worker(std::make_unique<base::BackgroundQueue>())
{
}

FfmpegMediaEngine::~FfmpegMediaEngine()
{
    m_cancelled->store(true);
    m_worker.reset();
}

void FfmpegMediaEngine::open(const std::string& url, Opened done)
{
    auto cancelled = m_cancelled;
    m_worker->post<std::shared_ptr<MediaSource>>([url, cancelled] { return openNow(url, cancelled.get()); },
        [done = std::move(done)](std::shared_ptr<MediaSource> source) {
            if (done)
                done(std::move(source));
        });
}

std::shared_ptr<MediaSource> FfmpegMediaEngine::openNow(const std::string& url, const std::atomic<bool>* cancelled)
{
    static std::once_flag quiet;
    std::call_once(quiet, [] { av_log_set_level(AV_LOG_FATAL); });

    AVFormatContext* opened = avformat_alloc_context();
    if (!opened)
        return nullptr;
    opened->interrupt_callback = { &interruptWhenCancelled, const_cast<std::atomic<bool>*>(cancelled) };
    AVDictionary* options = nullptr;
    av_dict_set_int(&options, "rw_timeout", int64_t(readTimeout * 1e6), 0);
    const int status = avformat_open_input(&opened, url.c_str(), nullptr, &options);
    av_dict_free(&options);
    if (status < 0)
        return nullptr; // avformat_open_input frees the context on failure
    std::unique_ptr<AVFormatContext, FormatCloser> format(opened);
    if (avformat_find_stream_info(format.get(), nullptr) < 0)
        return nullptr;

    std::unique_ptr<AVCodecContext, CodecFreer> decoder;
    const AVCodec* codec = nullptr;
    int stream = av_find_best_stream(format.get(), AVMEDIA_TYPE_VIDEO, -1, -1, &codec, 0);
    if (stream >= 0 && codec) {
        decoder.reset(avcodec_alloc_context3(codec));
        if (!decoder || avcodec_parameters_to_context(decoder.get(), format->streams[stream]->codecpar) < 0
            || avcodec_open2(decoder.get(), codec, nullptr) < 0) {
            decoder.reset();
            stream = -1;
        }
    } else {
        stream = -1;
    }
    return std::make_shared<FfmpegSource>(std::move(format), std::move(decoder), stream);
}

}
