#pragma once

#include "Model/Request/RequestSlot.h"

#include <map>
#include <memory>
#include <string>
#include <vector>

class LoginUnit;
class MTRequest;

namespace testsupport {
class AccountServiceTestApi;
}

namespace ui {
class Image;
}

// The reader's account while the app runs, one per process (a service of the process context):
// whether and who is logged in, the storing of the logged-in users, the logout, and the requests
// that change the account (the profile changes, the avatar upload, the WeChat sign-in).
//
// Who is logged in: a reader who logged in during this run, or a reader stored by an earlier run;
// the logout ends both. A screen asks here and nowhere else. Main thread only.
class AccountService : public std::enable_shared_from_this<AccountService> {
public:
    // The profile values of changePersonInfoAction, by the request's field names.
    using InfoDictionary = std::map<std::string, std::string>;

    // The settings key of the WeChat profile the sign-in stores.
    static constexpr const char* kWeixinInfoKey = "WeixinInfoDic";
    // Posted (no object) once an uploaded avatar was accepted.
    static constexpr const char* kUpdateHeadImageNotification = "UpdateHeadImageNoti";
    // Posted (no object) once the WeChat profile is stored.
    static constexpr const char* kWeixinLoginNotification = "WeixinLoginNoti";

    static AccountService& shared();

    // --- Who is logged in ---
    // Whether somebody is logged in. True as well after a login that stored nobody.
    bool isLoggedIn() const;
    // The logged-in reader as stored, a fresh copy the caller may change; null when nobody is.
    std::shared_ptr<LoginUnit> loggedInUser() const;
    // The login screen's word that the reader logged in: the avatar upload acts for this reader
    // from now on.
    void didLogIn(std::shared_ptr<LoginUnit> user);
    // Stores the list as the logged-in users (the last is logged in) and writes the settings;
    // false, storing nothing, for an empty list.
    [[nodiscard]] bool resetLoginMeassge(const std::vector<std::shared_ptr<LoginUnit>>& list);
    // Forgets the logged-in reader: the stored list goes, the app counts as logged out and no
    // longer logs in by itself; a VIP reader's channel list is fetched again.
    void logOut();

    // --- Requests that change the account; each handles its own reply, failures are silent ---
    // Sends the reader's new gender; a successful reply updates the stored user.
    void changePersonSexAction(long gender);
    // Sends "newcity", "newcounty", "realname", "department" and "job" (a missing one as the
    // empty text); a successful reply updates the stored user, another shows its "msg".
    void changePersonInfoAction(const InfoDictionary& info);
    // Keeps the picture and asks for the avatar upload address, then uploads the picture there.
    void getHeadUrlAction(std::shared_ptr<ui::Image> image);
    // Uploads the kept picture as JPEG; nothing is sent when it cannot be encoded.
    void uploadHeadAction(const std::string& address);
    // The WeChat sign-in: exchanges the code for a token, then reads the reader's profile. Both
    // go to WeChat's API, without the app's common parameters.
    void getWeiAccessTokeAction(const std::string& code);
    void getWeixinInfoAction();

private:
    friend class testsupport::AccountServiceTestApi;

    // The reader the avatar upload acts for: the one who logged in, or the one whose profile
    // change was last accepted; read from the store when none is held yet.
    std::shared_ptr<LoginUnit> m_loginunit;
    std::shared_ptr<ui::Image> m_headImage; // the picture the avatar upload sends
    InfoDictionary m_changeInfoDic; // the values the profile change sent
    std::string m_weixinToken;
    std::string m_weixinOpenid;

    // A service called again puts a new request in its slot; the previous one's late reply is
    // ignored.
    RequestSlot<MTRequest> m_getHeadUrlRequest;
    RequestSlot<MTRequest> m_uploadHeadRequest;
    RequestSlot<MTRequest> m_genderRequest;
    RequestSlot<MTRequest> m_infoRequest;
    RequestSlot<MTRequest> m_weiAccessTokenRequest;
    RequestSlot<MTRequest> m_weixinInfoRequest;
};
