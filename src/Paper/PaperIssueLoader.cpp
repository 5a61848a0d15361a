#include "Paper/PaperIssueLoader.h"

#include "Model/DB/DataBaseOperations.h"
#include "Model/Entity/PaperlistEntity.h"
#include "Shell/Base/AppState.h"
#include "platform/base/BackgroundQueue.h"
#include "platform/base/ProcessContext.h"

#include <utility>

namespace {

// The loader that asked last: the printed paper on screen, whose day stays stored when a reply
// heard for a screen that has gone stores another. Main loop only.
struct PaperOnScreen {
    std::weak_ptr<PaperIssueLoader> loader;
};

}

std::shared_ptr<PaperIssueLoader> PaperIssueLoader::create(double screenHeight, Screen& screen)
{
    return std::shared_ptr<PaperIssueLoader>(new PaperIssueLoader(screenHeight, screen));
}

PaperIssueLoader::PaperIssueLoader(double screenHeight, Screen& screen)
    : m_screenHeight(screenHeight)
    , m_screen(screen)
{
}

PaperIssueLoader::~PaperIssueLoader()
{
    // The request out is not dropped with the screen: its issue is still stored.
    m_paperRequest.release();
}

void PaperIssueLoader::startLoadDataWithRollingWait()
{
    // The latest issue has no day yet, so it has no stored copy.
    if (m_showTime.empty()) {
        getData();
        return;
    }
    m_screen.showRetryView(false);
    getDataFromNetwork();
    // Queued before the reply's reading, which waits for a later turn of the main loop, so the
    // stored copy is always heard first.
    m_readingStoredDay = true;
    readStoredDay(m_requestNumber, m_showTime, false, &PaperIssueLoader::storedDayRead);
}

void PaperIssueLoader::readStoredDay(uint64_t number, std::string day, bool latest,
    void (PaperIssueLoader::*heard)(uint64_t, StoredDay))
{
    auto loop = base::RunLoop::mainShared();
    auto expected = std::make_shared<base::ExpectedPost>(loop->expectPost());
    std::weak_ptr<PaperIssueLoader> weak = weak_from_this();
    base::ProcessContext::current().service<base::BackgroundQueue>().post(
        [loop, expected, weak, number, day = std::move(day), latest, heard]() mutable {
            StoredDay stored { latest ? DataBaseOperations::shareInst().latestPaperDay() : std::move(day), {} };
            if (!stored.day.empty())
                stored.pages = PaperIssueReader::readStored(stored.day);
            loop->post([weak, number, heard, stored = std::move(stored)]() mutable {
                if (auto loader = weak.lock())
                    (loader.get()->*heard)(number, std::move(stored));
            });
            expected->release();
        });
}

void PaperIssueLoader::storedDayRead(uint64_t number, StoredDay stored)
{
    m_readingStoredDay = false;
    // A newer request went out meanwhile, or this one has already been answered.
    if (number != m_requestNumber || !m_reloading)
        return;
    if (stored.pages.empty()) {
        m_screen.showLoadingView(true);
        return;
    }
    m_pages = std::move(stored.pages);
    m_screen.showIssue();
    m_screen.showProgressStrip(true);
}

void PaperIssueLoader::getData()
{
    m_screen.showRetryView(false);
    if (m_pages.empty())
        m_screen.showLoadingView(true);
    getDataFromNetwork();
}

void PaperIssueLoader::getDataFromNetwork()
{
    m_reloading = true;
    const uint64_t number = ++m_requestNumber;
    base::ProcessContext::current().service<PaperOnScreen>().loader = weak_from_this();
    auto request = std::make_shared<MTRequest>();
    // The request hears its own reply, which runs while the transfer holds it, so that the issue
    // is read and stored though the screen has gone meanwhile.
    std::weak_ptr<PaperIssueLoader> weak = weak_from_this();
    request->setReplyHandlers(
        request,
        [weak, number, asked = m_showTime](MTRequest&, const std::string& body) { finishLoad_withData(weak, number, asked, body); },
        [weak, number](MTRequest&, int) {
            if (auto loader = weak.lock())
                loader->errorLoad_withError(number);
        });
    request->method = "POST";
    request->URL = PaperIssueReader::address();
    for (const auto& [key, value] : PaperIssueReader::requestFields(m_screenHeight, m_showTime))
        request->setParam_forKey(value, key);
    m_paperRequest = request;
    request->sendAsynchRequest();
}

void PaperIssueLoader::finishLoad_withData(const std::weak_ptr<PaperIssueLoader>& weak, uint64_t number, const std::string& asked,
    const std::string& body)
{
    // The storing keeps the day on screen among the stored days, whichever screen asked.
    std::string onScreen;
    if (auto shown = base::ProcessContext::current().service<PaperOnScreen>().loader.lock())
        onScreen = shown->m_showTime;
    // Read and stored on the background queue, for the day the request was sent for; the result
    // comes back to the main loop. The store happens whether or not the screen is still there.
    base::ProcessContext::current().service<base::BackgroundQueue>().post<ReadReply>(
        [body, asked, onScreen] {
            ReadReply reply { PaperIssueReader::read(body, asked), {} };
            (void)PaperIssueReader::store(reply.result, onScreen);
            // A latest issue the reply does not bring may fall back to the latest day stored.
            const auto& result = reply.result;
            if (asked.empty() && !result.success && !result.noRights) {
                reply.latest.day = DataBaseOperations::shareInst().latestPaperDay();
                if (!reply.latest.day.empty())
                    reply.latest.pages = PaperIssueReader::readStored(reply.latest.day);
            }
            return reply;
        },
        [weak, number](ReadReply reply) {
            if (auto loader = weak.lock())
                loader->install(number, std::move(reply));
        });
}

void PaperIssueLoader::install(uint64_t number, ReadReply reply)
{
    // A newer request went out while this reply was being read: its day is not the screen's.
    if (number != m_requestNumber)
        return;
    PaperIssueReader::Result& result = reply.result;
    // A latest issue that did not come, with nothing on screen, is drawn from the latest day
    // stored, as offline.
    const bool fallBack = !result.success && !result.noRights && m_pages.empty() && !reply.latest.pages.empty();
    if (fallBack) {
        m_showTime = std::move(reply.latest.day);
        m_pages = std::move(reply.latest.pages);
    }
    // A reply without an issue leaves a drawn day on screen, with its day and its pages, as a
    // transport failure does.
    const bool keepDrawn = !result.success && !m_pages.empty();
    m_errorStirng = std::move(result.errorStirng);
    if (!keepDrawn) {
        m_pages = std::move(result.pages);
        m_errorMessage = result.errorMessage;
        if (result.newDate)
            m_showTime = *result.newDate;
    }
    stopWaiting();
    m_screen.showDate(m_showTime);
    endLoading();
    if (!result.noRights) {
        if (fallBack || !keepDrawn)
            m_screen.showIssue();
        if (keepDrawn)
            m_screen.showNotice(result.errorMessage.empty() ? kUnreadable : result.errorMessage);
        return;
    }
    m_goCommitInfo = true;
    std::weak_ptr<PaperIssueLoader> weak = weak_from_this();
    m_profileTimer.start(base::RunLoop::main(), kProfileDelay, false, [weak] {
        if (auto loader = weak.lock())
            loader->m_screen.pushProfileCompletion();
    });
}

void PaperIssueLoader::errorLoad_withError(uint64_t number)
{
    if (number != m_requestNumber)
        return;
    // Offline, with nothing on screen, the latest issue falls back to the latest day stored.
    const bool latest = m_showTime.empty() && m_pages.empty();
    readStoredDay(number, {}, latest, &PaperIssueLoader::failed);
}

void PaperIssueLoader::failed(uint64_t number, StoredDay stored)
{
    if (number != m_requestNumber)
        return;
    endLoading();
    stopWaiting();
    if (m_pages.empty() && !stored.pages.empty()) {
        m_showTime = std::move(stored.day);
        m_pages = std::move(stored.pages);
        m_screen.showIssue();
        m_screen.showDate(m_showTime);
    }
    if (!m_pages.empty())
        m_screen.showNotice(kConnectionFailed);
    else
        m_screen.showRetryView(true);
}

void PaperIssueLoader::stopWaiting()
{
    m_screen.showProgressStrip(false);
    m_screen.showLoadingView(false);
}

void PaperIssueLoader::endLoading()
{
    m_reloading = false;
    m_screen.loadEnded();
}

PaperIssueLoader::Appearance PaperIssueLoader::appearing(AppState& state)
{
    if (state.takeInfoCommit()) {
        m_goCommitInfo = false;
        m_screen.clearPages();
        m_pages.clear();
        m_reloading = false;
        startLoadDataWithRollingWait();
        return Appearance::Reload;
    }
    if (m_goCommitInfo) {
        m_goCommitInfo = false;
        return Appearance::Close;
    }
    return Appearance::Show;
}
