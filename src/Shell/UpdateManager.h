#pragma once

#include "Model/Request/HttpGetDataDelegate.h"

#include <functional>
#include <memory>
#include <string>

class FlashUnit;
class HttpUpdate;
class MTRequest;

// The one shared object behind the two requests the app makes at start and again when the
// reader's situation changes:
//
// - the start-up check ("news.php?m=check"): the server's switches for this run (stored by
//   HttpUpdate), the launch-ad pictures, and the time stamp of the channel list, from which the
//   manager decides whether the channels must be synchronised (`finish`);
// - the channel synchronisation ("news.php?m=class"): the full list of channels and left-menu
//   entries, which replaces the channel table, is merged into the stored subscription, tells the
//   app its city and county, and is announced with "NewsCategoryFinishedNoti".
//
// A failed or unreadable channel reply changes nothing and posts nothing; it only calls
// `topForumsFinish` with false.
// Main thread only; sharedManager itself may be first called from any thread.
class UpdateManager : public HttpGetDataDelegate,
                      public std::enable_shared_from_this<UpdateManager> {
public:
    // Settings key: the channel time stamp of the last check (double).
    static constexpr const char* kUpdateKey = "KUPDATE";
    // Posted, without object, after every channel synchronisation whose reply was readable.
    static constexpr const char* kCategoryFinishedNotification = "NewsCategoryFinishedNoti";
    // The city the app serves when the server names none.
    static constexpr const char* kDefaultCity = "济南市";
    // The launch-ad picture for this screen height is the first one; every other height takes
    // the second.
    static constexpr double kFirstFlashScreenHeight = 568.0;

    // The one instance, made on first use and kept for the process.
    static std::shared_ptr<UpdateManager> sharedManager();

    UpdateManager();
    ~UpdateManager() override;
    UpdateManager(const UpdateManager&) = delete;
    UpdateManager& operator=(const UpdateManager&) = delete;

    // The check request and its parsed reply, made on the first check and then reused, so its
    // notice lasts from reply to reply.
    std::shared_ptr<HttpUpdate> httpupdate;
    // The channel request of the latest synchronisation.
    std::shared_ptr<MTRequest> categoryRequest;
    // Result of each check: true when the channels must be synchronised. Not called when unset.
    std::function<void(bool)> finish;
    // Called with true after any synchronisation stored a channel list, with false after one whose
    // request failed or whose reply was unreadable; stays set until replaced.
    std::function<void(bool)> topForumsFinish;
    // The last check found a new channel time stamp.
    bool topClassNeedUpdate = false;
    // The launch advertisement chosen for this screen; none until a check brings two pictures.
    std::shared_ptr<FlashUnit> flashUnit;

    // Starts the check (getdata); the caller sets `finish` before the reply arrives, which is
    // always later than this call.
    void needUpdate();
    // Sends the check with the common parameters.
    void getdata();
    void getdataDidFinished(const std::shared_ptr<HttpBase>& request) override;
    // A failed check asks for a synchronisation and changes nothing else.
    void getdataDidFailed(const std::shared_ptr<HttpBase>& request) override;

    // Starts a channel synchronisation. The reply of one started earlier and still under way is
    // never handled.
    void updateTopForumsData();

    // How many synchronisations this instance started (for tests of its callers).
    int topForumsRequestCount() const { return m_topForumsRequests; }

    // How the latest synchronisation that ended did end, for a caller that reports it (the
    // program's walk): failures are otherwise silent.
    struct TopForumsOutcome {
        int request = 0; // its number, counted as topForumsRequestCount; 0 while none has ended
        int error = 0; // the URL-error code of a failed request; 0 when a reply came
        bool readable = false; // the reply held a "variable" object
        bool stored = false; // its channel list went into the channel table
    };
    const TopForumsOutcome& lastTopForumsOutcome() const { return m_lastTopForums; }

private:
    // Reads the channel reply: stores the channels, merges the subscription, tells the app.
    void categoriesReplied(const std::string& data);
    void topForumsFailed();
    int m_topForumsRequests = 0;
    TopForumsOutcome m_lastTopForums;
};
