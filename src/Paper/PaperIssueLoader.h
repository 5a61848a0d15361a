#pragma once

#include "Model/Request/MTRequest.h"
#include "Model/Request/RequestSlot.h"
#include "Paper/PaperIssueReader.h"
#include "platform/base/RunLoop.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class AppState;
class PaperlistEntity;

// The printed-paper screen's loading, apart from its views: the stored copy of the day first, then
// the server's reply, read and stored on the process's background queue and installed on the main
// loop; the profile gate; the failures; what an appearance does.
//
// Each index request carries a number. A request replaced by a newer one is never heard, and the
// reading of a reply that was under way when a newer request went out is dropped when it comes
// back, so that an older day never shows under a newer one. A request still out when the screen
// goes is heard all the same: its issue is stored for the next visit.
//
// A day on screen stays there when a reply brings no issue (a transport failure, a reply that
// cannot be read or that the server refused, "no_rights"); a notice says why. When the latest
// issue brings none (offline, or a reply without an issue other than "no_rights") with nothing
// on screen, the latest day stored is drawn in its place, under the same notice.
//
// Stored copies are read on the background queue too, so that a large day never holds the main
// loop. A failure is heard through the queue as well: behind the reading of the stored copy, so
// that it finds that copy on screen.
//
// PaperHomeViewController owns one and applies what it hears through its Screen.
class PaperIssueLoader : public std::enable_shared_from_this<PaperIssueLoader> {
public:
    // What the loader asks of the screen.
    class Screen {
    public:
        virtual ~Screen() = default;
        // Draws `pages()`: the pages, or the failure notice or the no-content view without them.
        virtual void showIssue() { }
        // The progress strip under the title bar, while a stored copy shows.
        virtual void showProgressStrip(bool /*shown*/) { }
        // The turning loading view, while nothing shows.
        virtual void showLoadingView(bool /*shown*/) { }
        // The retry view of a first load that failed.
        virtual void showRetryView(bool /*shown*/) { }
        // A transient notice on the last window.
        virtual void showNotice(const std::string& /*text*/) { }
        // The bottom bar's date label.
        virtual void showDate(const std::string& /*day*/) { }
        // A load ended: the pull-down header returns to rest.
        virtual void loadEnded() { }
        virtual void pushProfileCompletion() { }
        // The page view loses its pages before the day is loaded again.
        virtual void clearPages() { }
    };

    // What an appearance does.
    enum class Appearance {
        Show,
        Reload, // the profile was completed: the day is loaded again
        Close, // back from the profile completion without completing it: popped without animation
    };

    static constexpr const char* kConnectionFailed = "连接失败，请检查网络";
    // Over a drawn day, for a reply that cannot be read.
    static constexpr const char* kUnreadable = "数据请求失败";
    // The profile completion opens this long after the reply that asked for it.
    static constexpr double kProfileDelay = 0.5;

    static std::shared_ptr<PaperIssueLoader> create(double screenHeight, Screen& screen);
    ~PaperIssueLoader();

    // Asks the server and reads the stored copy of `showTime()` on the background queue; once
    // read, draws it under the progress strip, or shows the loading view when there is none.
    void startLoadDataWithRollingWait();
    // Asks the server only (the pull-down and the retry); the loading view shows when nothing does.
    void getData();
    // The stored copy of the day is being read.
    bool readingStoredDay() const { return m_readingStoredDay; }
    // Forgets the pages shown (the screen empties its page view).
    void clear() { m_pages.clear(); }

    // The screen is about to appear: takes `infoCommit` and loads the day again when the profile
    // was completed.
    Appearance appearing(AppState& state);

    const std::vector<std::shared_ptr<PaperlistEntity>>& pages() const { return m_pages; }
    // The day shown, "yyyy-MM-dd"; empty asks for the latest issue.
    const std::string& showTime() const { return m_showTime; }
    void setShowTime(std::string day) { m_showTime = std::move(day); }
    const std::string& errorMessage() const { return m_errorMessage; }
    const std::string& errorStirng() const { return m_errorStirng; }
    bool reloading() const { return m_reloading; }
    void setReloading(bool reloading) { m_reloading = reloading; }
    bool goCommitInfo() const { return m_goCommitInfo; }

private:
    PaperIssueLoader(double screenHeight, Screen& screen);
    void getDataFromNetwork();
    static void finishLoad_withData(const std::weak_ptr<PaperIssueLoader>& loader, uint64_t number, const std::string& asked,
        const std::string& body);
    void errorLoad_withError(uint64_t number);

    struct StoredDay {
        std::string day;
        std::vector<std::shared_ptr<PaperlistEntity>> pages;
    };
    // A reply as read on the background queue: what it says, and the latest day stored when it
    // brought no latest issue.
    struct ReadReply {
        PaperIssueReader::Result result;
        StoredDay latest;
    };
    void install(uint64_t number, ReadReply reply);
    // Reads the stored copy of `day` on the background queue (with `latest`, of the latest day
    // stored) and hands it to `heard` on the main loop, for request `number`.
    void readStoredDay(uint64_t number, std::string day, bool latest, void (PaperIssueLoader::*heard)(uint64_t, StoredDay));
    void storedDayRead(uint64_t number, StoredDay stored);
    // A failed request, once what was queued before it has been heard; `stored` is the latest
    // stored day when the latest issue failed with nothing on screen.
    void failed(uint64_t number, StoredDay stored);
    void stopWaiting();
    void endLoading();

    double m_screenHeight;
    Screen& m_screen;
    RequestSlot<MTRequest> m_paperRequest; // a replaced request's reply is never heard
    uint64_t m_requestNumber = 0;
    std::vector<std::shared_ptr<PaperlistEntity>> m_pages;
    std::string m_showTime;
    std::string m_errorMessage;
    std::string m_errorStirng;
    bool m_reloading = false;
    bool m_readingStoredDay = false;
    bool m_goCommitInfo = false;
    base::Timer m_profileTimer;
};
