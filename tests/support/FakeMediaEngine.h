#pragma once

#include "platform/services/MediaEngine.h"

#include <memory>
#include <string>
#include <vector>

namespace testsupport {

// A media engine the test answers: each `open` waits until the test finishes or fails it; the
// opened video has the duration the test gives and one video track, and its frame at any time
// is a plain picture whose grey level is the whole second shown. Install it in the process
// context; time, keep-up and status are then driven through the player and its item.
class FakeMediaEngine final : public services::MediaEngine {
public:
    class Source final : public services::MediaSource {
    public:
        explicit Source(double duration, bool withVideo = true)
            : m_duration(duration)
            , m_withVideo(withVideo)
        {
        }
        double duration() const override { return m_duration; }
        std::vector<services::MediaTrack> tracks() const override;
        std::shared_ptr<ui::Image> frameAt(double seconds) override;
        // The times its frames were asked for, in order.
        std::vector<double> asked;

    private:
        double m_duration;
        bool m_withVideo;
    };

    // Installs a new fake in the current process context.
    static std::shared_ptr<FakeMediaEngine> install();

    void open(const std::string& url, Opened done) override;

    // The addresses asked for, in order.
    const std::vector<std::string>& openedUrls() const { return m_urls; }
    size_t pendingCount() const { return m_pending.size(); }
    // Answers the oldest waiting open with a video of `duration` seconds (audio only when
    // `withVideo` is false), or with nothing; the answer arrives in a later turn of the loop.
    void finishOpening(double duration, bool withVideo = true);
    void failOpening();
    // The source of the last open answered with one.
    const std::shared_ptr<Source>& lastSource() const { return m_last; }

private:
    void answer(std::shared_ptr<services::MediaSource> source);

    std::vector<std::string> m_urls;
    std::vector<Opened> m_pending;
    std::shared_ptr<Source> m_last;
};

}
