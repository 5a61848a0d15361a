/*
 * Queues the callback of each open, then pairs the oldest one with a made-up source or with null.
 * Both outcomes go through answer(), which posts the callback to the main run loop, so the caller
 * hears nothing until the test runs that loop. A source notes every frame time asked of it, even
 * when it has no picture to give.
 */
#include "support/FakeMediaEngine.h"

#include "platform/base/ProcessContext.h"
#include "platform/base/RunLoop.h"

#include <algorithm>
#include <cmath>

namespace testsupport {

std::vector<services::MediaTrack> FakeMediaEngine::Source::tracks() const
{
    services::MediaTrack track;
    if (m_withVideo) {
        track.kind = services::MediaTrack::Kind::Video;
        track.naturalSize = { 16, 9 };
    } else {
        track.kind = services::MediaTrack::Kind::Audio;
    }
    return { track };
}

std::shared_ptr<ui::Image> FakeMediaEngine::Source::frameAt(double seconds)
{
    asked.push_back(seconds);
    if (!m_withVideo)
        return nullptr;
    // The clamp comes before the narrowing to uint8_t: 3.7 gives level 3, -0.5 gives 0 and 300
    // gives 255.
    const auto level = uint8_t(std::clamp(std::floor(seconds), 0.0, 255.0));
    return ui::Image::filled(ui::Color::fromRGB255(level, level, level), { 16, 9 });
}

std::shared_ptr<FakeMediaEngine> FakeMediaEngine::install()
{
    auto engine = std::make_shared<FakeMediaEngine>();
    base::ProcessContext::current().install<services::MediaEngine>(engine);
    return engine;
}

void FakeMediaEngine::open(const std::string& url, Opened done)
{
    m_urls.push_back(url);
    m_pending.push_back(std::move(done));
}

void FakeMediaEngine::finishOpening(double duration, bool withVideo)
{
    m_last = std::make_shared<Source>(duration, withVideo);
    answer(m_last);
}

void FakeMediaEngine::failOpening()
{
    answer(nullptr);
}

void FakeMediaEngine::answer(std::shared_ptr<services::MediaSource> source)
{
    if (m_pending.empty())
        return;
    // The callback leaves the queue before it is posted, so a second answer given before the loop
    // runs goes to the next open.
    auto done = std::move(m_pending.front());
    m_pending.erase(m_pending.begin());
    base::RunLoop::main().post([done = std::move(done), source = std::move(source)] {
        if (done)
            done(source);
    });
}

}
