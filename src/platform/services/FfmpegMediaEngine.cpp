#include "platform/services/FfmpegMediaEngine.h"

#include "platform/base/BackgroundQueue.h"
#include "platform/base/RunLoop.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/imgutils.h>
#include <libswscale/swscale.h>
}

#include <algorithm>
#include <cmath>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <optional>
#include <thread>
#include <utility>
#include <vector>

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


// Threads of closed videos that are still leaving a read: closing never waits for them, and the
// process joins them at its end.
class Reaper {
public:
    static Reaper& shared()
    {
        static Reaper reaper;
        return reaper;
    }
    void adopt(std::thread thread, std::shared_ptr<std::atomic<bool>> finished)
    {
        std::lock_guard lock(m_mutex);
        std::erase_if(m_threads, [](auto& entry) {
            if (!entry.second->load())
                return false;
            entry.first.join();
            return true;
        });
        m_threads.emplace_back(std::move(thread), std::move(finished));
    }
    ~Reaper()
    {
        for (auto& entry : m_threads)
            entry.first.join();
    }

private:
    std::mutex m_mutex;
    std::vector<std::pair<std::thread, std::shared_ptr<std::atomic<bool>>>> m_threads;
};

struct DecodedFrame {
    double time;
    std::shared_ptr<ui::Image> picture;
};

// What the main thread and the decoding thread share, under `mutex`.
struct Exchange {
    std::atomic<bool> cancelled { false }; // the video was let go
    std::shared_ptr<const std::atomic<bool>> openingCancelled; // the engine's, which ends its openings
    std::atomic<bool> finished { false }; // the thread has left
    std::mutex mutex;
    std::condition_variable wake;
    std::deque<DecodedFrame> frames; // in time order: the newest at or before `wanted`, then the ones ahead
    double wanted { 0 }; // the time the main loop shows
    std::optional<double> seekTo;
    uint64_t seeks { 0 }; // counts seek requests, so a frame decoded before one is dropped
    enum class End { None, Finished, Broken } end { End::None };
    bool mainWaits { false }; // the main loop waits for a frame and wants to hear of it
    std::shared_ptr<base::RunLoop> loop;
    std::function<void()> tellMain; // posts the catching up to the main loop

    size_t framesAhead() const
    {
        size_t count = 0;
        for (const auto& frame : frames)
            count += frame.time > wanted ? 1 : 0;
        return count;
    }
};

// FFmpeg's interrupt callback, which its reads call while they wait. The container's network
// reads keep the callback they were opened with, so it reads the exchange, which lives as long as
// the container.
int interruptWhenCancelled(void* opaque)
{
    const auto* exchange = static_cast<const Exchange*>(opaque);
    return exchange->cancelled || (exchange->openingCancelled && exchange->openingCancelled->load()) ? 1 : 0;
}

// The decoder's side: owns the container and the codec, reads and decodes on its own thread.
class Decoding {
public:
    // Frames decoded ahead of the time shown.
    static constexpr size_t framesAhead = 8;

    Decoding(std::shared_ptr<Exchange> exchange, std::unique_ptr<AVFormatContext, FormatCloser> format,
        std::unique_ptr<AVCodecContext, CodecFreer> decoder, int stream)
        : m_exchange(std::move(exchange))
        , m_format(std::move(format))
        , m_decoder(std::move(decoder))
        , m_stream(stream)
        , m_frame(av_frame_alloc())
        , m_packet(av_packet_alloc())
    {
        m_timeBase = av_q2d(m_format->streams[m_stream]->time_base);
        AVRational rate = m_format->streams[m_stream]->avg_frame_rate;
        m_frameLength = rate.num > 0 && rate.den > 0 ? 1.0 / av_q2d(rate) : 1.0 / 25;
    }

    void run()
    {
        Exchange& shared = *m_exchange;
        while (true) {
            uint64_t seeks;
            std::optional<double> seekTo;
            {
                std::unique_lock lock(shared.mutex);
                shared.wake.wait(lock, [&] {
                    return shared.cancelled || shared.seekTo
                        || (shared.end == Exchange::End::None && shared.framesAhead() < framesAhead);
                });
                if (shared.cancelled)
                    break;
                seekTo = std::exchange(shared.seekTo, std::nullopt);
                seeks = shared.seeks;
            }
            if (seekTo) {
                const int64_t target = int64_t(std::floor(std::max(0.0, *seekTo) / m_timeBase));
                av_seek_frame(m_format.get(), m_stream, target, AVSEEK_FLAG_BACKWARD);
                avcodec_flush_buffers(m_decoder.get());
                m_lastTime = -1;
            }
            auto [end, frame] = decodeOne();
            if (shared.cancelled)
                break;
            std::lock_guard lock(shared.mutex);
            if (shared.seeks != seeks)
                continue; // asked for another time meanwhile
            if (frame.picture) {
                // Of the frames at or before the time shown only the newest is kept.
                while (!shared.frames.empty() && shared.frames.front().time <= shared.wanted && frame.time <= shared.wanted)
                    shared.frames.pop_front();
                shared.frames.push_back(std::move(frame));
            }
            shared.end = end;
            if (shared.mainWaits && shared.tellMain) {
                shared.mainWaits = false;
                shared.tellMain();
            }
        }
        // The codec and container go here, on this thread, before it counts as finished.
        m_decoder.reset();
        m_format.reset();
        shared.finished = true;
    }

    double frameLength() const { return m_frameLength; }

private:
    // Reads until the next frame is decoded; a failed read after the end drains the decoder.
    std::pair<Exchange::End, DecodedFrame> decodeOne()
    {
        while (true) {
            const int received = avcodec_receive_frame(m_decoder.get(), m_frame.get());
            if (received == AVERROR(EAGAIN)) {
                const int read = av_read_frame(m_format.get(), m_packet.get());
                if (read == AVERROR_EOF) {
                    avcodec_send_packet(m_decoder.get(), nullptr);
                } else if (read < 0) {
                    return { Exchange::End::Broken, {} };
                } else {
                    if (m_packet->stream_index == m_stream)
                        avcodec_send_packet(m_decoder.get(), m_packet.get());
                    av_packet_unref(m_packet.get());
                }
                continue;
            }
            if (received == AVERROR_EOF)
                return { Exchange::End::Finished, {} };
            if (received < 0)
                return { Exchange::End::Broken, {} };
            const int64_t pts = m_frame->best_effort_timestamp;
            const double time = pts == AV_NOPTS_VALUE ? m_lastTime + m_frameLength : pts * m_timeBase;
            m_lastTime = time;
            DecodedFrame decoded { time, toImage(*m_frame) };
            av_frame_unref(m_frame.get());
            if (decoded.picture)
                return { Exchange::End::None, std::move(decoded) };
        }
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

    std::shared_ptr<Exchange> m_exchange; // outlives the container, whose interrupt callback reads it
    std::unique_ptr<AVFormatContext, FormatCloser> m_format;
    std::unique_ptr<AVCodecContext, CodecFreer> m_decoder;
    int m_stream;
    std::unique_ptr<AVFrame, FrameFreer> m_frame;
    std::unique_ptr<AVPacket, PacketFreer> m_packet;
    std::unique_ptr<SwsContext, ScalerFreer> m_scaler;
    double m_timeBase { 0 };
    double m_frameLength { 0 };
    double m_lastTime { -1 };
};

// The main thread's side of an opened video: it asks the decoding thread for times and takes
// the pictures it finished, never waiting for it.
class FfmpegSource final : public MediaSource {
public:
    static std::shared_ptr<FfmpegSource> make(std::shared_ptr<Exchange> exchange, std::unique_ptr<AVFormatContext, FormatCloser> format,
        std::unique_ptr<AVCodecContext, CodecFreer> decoder, int videoStream)
    {
        std::shared_ptr<FfmpegSource> source(new FfmpegSource(std::move(exchange), std::move(format), std::move(decoder), videoStream));
        source->m_self = source;
        return source;
    }

    FfmpegSource(std::shared_ptr<Exchange> exchange, std::unique_ptr<AVFormatContext, FormatCloser> format,
        std::unique_ptr<AVCodecContext, CodecFreer> decoder, int videoStream)
        : m_exchange(std::move(exchange))
    {
        const AVFormatContext& container = *format;
        if (container.duration != AV_NOPTS_VALUE && container.duration > 0) {
            m_duration = double(container.duration) / AV_TIME_BASE;
        } else if (videoStream >= 0) {
            const AVStream& stream = *container.streams[videoStream];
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
        if (videoStream < 0 || !decoder)
            return; // nothing to decode; the container closes here
        auto decoding = std::make_shared<Decoding>(m_exchange, std::move(format), std::move(decoder), videoStream);
        m_frameLength = decoding->frameLength();
        m_thread = std::thread([decoding] { decoding->run(); });
    }

    // Breaks off a read in progress; the thread leaves by itself and is joined later.
    ~FfmpegSource() override
    {
        if (!m_thread.joinable())
            return;
        m_exchange->cancelled = true;
        m_exchange->wake.notify_all();
        Reaper::shared().adopt(std::move(m_thread), std::shared_ptr<std::atomic<bool>>(m_exchange, &m_exchange->finished));
    }

    double duration() const override { return m_duration; }
    std::vector<MediaTrack> tracks() const override { return m_tracks; }
    bool isKeepingUp() const override { return m_keepsUp; }

    std::shared_ptr<ui::Image> frameAt(double seconds) override
    {
        if (!m_thread.joinable())
            return nullptr;
        Exchange& shared = *m_exchange;
        bool failed = false;
        bool keepsUp = true;
        {
            std::lock_guard lock(shared.mutex);
            if (!shared.loop) {
                shared.loop = base::RunLoop::mainShared();
                std::weak_ptr<FfmpegSource> weak = m_self;
                shared.tellMain = [loop = std::weak_ptr<base::RunLoop>(shared.loop), weak] {
                    if (auto target = loop.lock()) {
                        target->post([weak] {
                            if (auto self = weak.lock())
                                self->frameAt(self->m_asked);
                        });
                    }
                };
            }
            m_asked = seconds;
            shared.wanted = seconds;
            const double known = shared.frames.empty() ? m_pictureTime : shared.frames.back().time;
            const bool pending = m_seekTarget.has_value();
            const bool back = m_picture && seconds < m_pictureTime - 1e-6
                && (shared.frames.empty() || seconds < shared.frames.front().time - 1e-6);
            // A time a little ahead is reached by decoding on, which is cheaper than a seek; so
            // is any time after the last seek.
            const bool farAhead = seconds > std::max({ known, 0.0, m_lastSeek }) + 2.0;
            if ((back || farAhead) && !(pending && std::abs(*m_seekTarget - seconds) < m_frameLength)) {
                shared.frames.clear();
                shared.seekTo = seconds;
                shared.end = Exchange::End::None;
                ++shared.seeks;
                m_seekTarget = seconds;
                m_lastSeek = seconds;
            }
            // The newest frame that begins at or before the time.
            while (!shared.frames.empty() && shared.frames.front().time <= seconds + 1e-6) {
                if (shared.frames.size() > 1 && shared.frames[1].time <= seconds + 1e-6) {
                    shared.frames.pop_front();
                    continue;
                }
                m_picture = shared.frames.front().picture;
                m_pictureTime = shared.frames.front().time;
                m_seekTarget.reset();
                break;
            }
            if (!m_picture && !shared.frames.empty() && !m_seekTarget) {
                // The first frame may begin a little after zero.
                m_picture = shared.frames.front().picture;
                m_pictureTime = std::min(seconds, shared.frames.front().time);
            }
            const bool current = m_picture && !m_seekTarget && seconds < m_pictureTime + 2 * m_frameLength;
            failed = shared.end == Exchange::End::Broken && !current && shared.frames.empty();
            keepsUp = current || shared.end == Exchange::End::Finished || failed;
            shared.mainWaits = !keepsUp;
        }
        shared.wake.notify_all();
        report(keepsUp, failed);
        return m_picture;
    }

private:
    void report(bool keepsUp, bool failed)
    {
        if (failed && !m_failed) {
            m_failed = true;
            if (onFailure)
                onFailure();
            return;
        }
        if (keepsUp != m_keepsUp) {
            m_keepsUp = keepsUp;
            if (onKeepUpChange)
                onKeepUpChange(keepsUp);
        }
    }

    std::weak_ptr<FfmpegSource> m_self; // for the catching up the decoding thread posts
    std::shared_ptr<Exchange> m_exchange;
    std::thread m_thread;
    double m_duration { 0 };
    double m_frameLength { 1.0 / 25 };
    std::vector<MediaTrack> m_tracks;
    std::shared_ptr<ui::Image> m_picture; // the frame shown last, from m_pictureTime
    double m_pictureTime { -1 };
    std::optional<double> m_seekTarget; // asked of the thread, no frame of it yet
    double m_lastSeek { -1 };
    double m_asked { 0 };
    bool m_keepsUp { true };
    bool m_failed { false };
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
    m_worker->post<std::shared_ptr<MediaSource>>([url, cancelled] { return openNow(url, cancelled); },
        [done = std::move(done)](std::shared_ptr<MediaSource> source) {
            if (done)
                done(std::move(source));
        });
}

std::shared_ptr<MediaSource> FfmpegMediaEngine::openNow(const std::string& url, std::shared_ptr<const std::atomic<bool>> cancelled)
{
    static std::once_flag quiet;
    std::call_once(quiet, [] { av_log_set_level(AV_LOG_FATAL); });

    auto exchange = std::make_shared<Exchange>();
    exchange->openingCancelled = std::move(cancelled);
    AVFormatContext* opened = avformat_alloc_context();
    if (!opened)
        return nullptr;
    opened->interrupt_callback = { &interruptWhenCancelled, exchange.get() };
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
    return FfmpegSource::make(std::move(exchange), std::move(format), std::move(decoder), stream);
}

}

// The media module's factory, which LoadedMediaEngine looks up by name.
extern "C" __attribute__((visibility("default"))) services::MediaEngine* ferroval_make_media_engine()
{
    return new services::FfmpegMediaEngine();
}
