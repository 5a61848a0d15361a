#pragma once

#include "Model/Util/SystemUtils.h"

// The common request parameters that change from request to request: they read the settings,
// the logged-in reader and the clock, and are signed with the secrets the client shares with the
// server (ApiConfig). The device's part, the same for the whole process, is
// SystemUtils::deviceInfo.
class RequestParams {
public:
    // "v", "city", "county", "userid", "auth", "session", "token" and "time", computed afresh
    // from the settings, the logged-in user and one reading of the clock.
    static SystemUtils::Params moreInfo();
};
