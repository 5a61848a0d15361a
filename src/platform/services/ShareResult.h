#pragma once

#include <string>

namespace services {

// The platform codes a share result reports.
enum ShareType : int {
    ShareTypeSinaWeibo = 1,
    ShareTypeTencentWeibo = 2,
    ShareTypeQQSpace = 6,
    ShareTypeMail = 18,
    ShareTypeSMS = 19,
    ShareTypeWeixiSession = 22,
    ShareTypeWeixiTimeline = 23,
    ShareTypeQQ = 24,
};

enum class ShareState { Begin = 0, Success = 1, Fail = 2, Cancel = 3 };

// How one share or follow ended, and on which platform.
struct ShareResult {
    int platform = 0;
    ShareState state = ShareState::Fail;
    int errorCode = 0;
    std::string errorText;
};

}
