#pragma once

#include "platform/base/Coding.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

// The logged-in user: filled from the login reply, completed by the login screen and kept in
// the settings as a keyed archive (class name "LoginUnit"). Every field but `readaccess` is
// archived under its own key; `modify` under "usernameModified".
//
// The password is never written to the archive: nothing reads it back from the stored user, so
// a stored record always carries an empty "password".
class LoginUnit : public base::Coding {
public:
    LoginUnit();

    std::string username;
    std::string nickname;
    std::string phone;
    int32_t uid = 0;
    int32_t thirdpart = 0;
    std::string formhash;
    std::string password; // the password of the login in progress; in memory only
    int32_t groupid = 0;
    std::string uploadhash;
    std::vector<std::shared_ptr<base::Coding>> rightUntiArray;
    std::string auth;
    std::string openid;
    bool modify = false;
    bool isBindedWithPhone = false;
    bool isBindedWithSina = false;
    bool isBindedWithQQ = false;
    bool isBindedWithWX = false;
    bool isBindedWithMail = false;
    int32_t vip = 0; // 1 is a VIP reader
    std::string avatar;
    int64_t gender = -1; // -1 not given, 1 male, 2 female; archived as 32-bit
    std::string qqnickname;
    std::string sinanickname;
    std::string wxNickName;
    std::string mailName;
    std::string integral;
    bool modifyPasswd = false;
    bool newpm = false;
    std::string city;
    std::string realname;
    std::string address;
    std::string cardId;
    std::string birth;
    std::string city_name;
    std::string county_name;
    std::string department;
    std::string job;
    bool is_subcriber = false;
    int32_t readaccess = 0; // not archived

    void encodeWithCoder(base::KeyedArchiver& coder) const override;
    void initWithCoder(const base::KeyedUnarchiver& coder) override;

    // Registers the class with the keyed archive; safe to call any number of times.
    static void registerArchiveClass();
};
