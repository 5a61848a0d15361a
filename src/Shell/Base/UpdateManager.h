#pragma once

#include "Model/Request/HttpUpdate.h"
#include "Model/Request/MTRequest.h"
#include "Model/Request/RequestSlot.h"
#include "Shell/Base/AreaSettings.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

class FlashUnit;
namespace testsupport {
class UpdateManagerTestApi;
}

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
// Both jobs are shared by the launch screens, the home, the left drawer and the app delegate: each
// caller passes its own completion, which joins the job's waiters. When the job ends every waiter
// is told once and forgotten; a job replaced by a new one of its kind hands its waiters on to it.
// A failed or unreadable channel reply changes nothing and posts nothing; it only tells the
// waiters false.
// Main thread only; sharedManager itself may be first called from any thread.
class UpdateManager : public std::enable_shared_from_this<UpdateManager> {
public:
    // Settings key: the channel time stamp of the last check (double).
    static constexpr const char* kUpdateKey = "KUPDATE";
    // Posted, without object, after every channel synchronisation whose reply was readable.
    static constexpr const char* kCategoryFinishedNotification = "NewsCategoryFinishedNoti";
    // The city the app serves when the server names none.
    static constexpr const char* kDefaultCity = AreaSettings::kDefaultCity;
    // The launch-ad picture for this screen height is the first one; every other height takes
    // the second.
    static constexpr double kFirstFlashScreenHeight = 568.0;

    // A waiter: told whether the channels must be synchronised (check), or whether a channel
    // list was stored (synchronisation).
    using Completion = std::function<void(bool)>;

    // The one instance, made on first use and kept for the process.
    static std::shared_ptr<UpdateManager> sharedManager();

    UpdateManager();
    ~UpdateManager();
    UpdateManager(const UpdateManager&) = delete;
    UpdateManager& operator=(const UpdateManager&) = delete;

    // The check request and its parsed reply, made on the first check and then reused, so its
    // notice lasts from reply to reply.
    RequestSlot<HttpUpdate> httpupdate;
    // The last check found a new channel time stamp.
    bool topClassNeedUpdate = false;
    // The launch advertisement chosen for this screen; none until a check brings two pictures.
    std::shared_ptr<FlashUnit> flashUnit;

    // Starts the check (getdata). `finish`, when given, is told once, after this call, with true
    // when the channels must be synchronised: a failed check, a new channel time stamp, and any
    // check while no channel is stored (whatever its "update_class" says) say true.
    void needUpdate(Completion finish = {});
    // Joins the check under way, or the next one, without sending another.
    void addFinishWaiter(Completion finish);
    // Sends the check with the common parameters.
    void getdata();

    // Starts a channel synchronisation; the reply of one started earlier and still under way is
    // never handled, and its waiters wait for this one. `topForumsFinish`, when given, is told
    // once: true when a channel list was stored, false when the request failed or the reply was
    // unreadable. A readable reply that stored no channel list tells nobody: its waiters wait for
    // the next synchronisation.
    void updateTopForumsData(Completion topForumsFinish = {});

    // How many synchronisations this instance started.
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
    friend class testsupport::UpdateManagerTestApi;

    void checkFinished();
    void checkFailed();
    // Reads the channel reply: stores the channels, merges the subscription, tells the app.
    void categoriesReplied(const std::string& data);
    // Tells every waiter of a job once; a waiter may start the next job, whose waiters are new.
    static void tell(std::vector<Completion>& waiters, bool value);

    RequestSlot<MTRequest> m_categoryRequest;
    std::vector<Completion> m_finishWaiters;
    std::vector<Completion> m_topForumsWaiters;
    int m_topForumsRequests = 0;
    TopForumsOutcome m_lastTopForums;
};
