#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <set>
#include <string>

// The account screens' decisions that need no view: what each form refuses (the first failing
// check's notice, in the order the screen tests them), the push tags of a logged-in reader, the
// text of a chosen area and where the profile screen's back arrow leads.
class AccountRules {
public:
    // The login form: the number first, then the password; texts are taken as typed.
    static std::optional<std::string> loginNotice(const std::string& name, const std::string& password);
    // The registration's code request: the number must be there and 11 characters long.
    static std::optional<std::string> codeRequestNotice(const std::string& phone);
    // The registration: number, code and password must be there (the number's length is not
    // checked here); the profile fields may stay empty.
    static std::optional<std::string> registrationNotice(const std::string& phone, const std::string& code,
        const std::string& password);
    // A new password of the recovery: there, and 6 to 16 characters long.
    static std::optional<std::string> newPasswordNotice(const std::string& password);
    // The profile form: name, area (the city), department and position, in this order; the
    // county may be empty.
    static std::optional<std::string> profileNotice(const std::string& name, const std::string& city,
        const std::string& department, const std::string& job);

    // The push tags of a reader who logged in: the selected city's area code, when the city has
    // one, and "groupid_<group>".
    static std::set<std::string> pushTags(const std::string& selectedCity, int32_t groupid);
    // The chosen area as the forms show it: city, two spaces, county.
    static std::string areaText(const std::string& city, const std::string& county);
    // Where the profile screen's back arrow pops to on a stack of `count` screens: the screen
    // below its caller (count - 3), or the root (0) on a shorter stack.
    static size_t profileBackIndex(size_t count);
};
