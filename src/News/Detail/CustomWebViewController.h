#pragma once

#include "Shell/ParentController.h"
#include "platform/base/Date.h"

#include <optional>
#include <string>

// The in-app web page viewer.
//
// Stand-in until the web page screen is built: the fields its openers set.
class CustomWebViewController : public ParentController {
public:
    std::string showUrl; // the page's address
    std::string shareTitle;
    std::string shareIconUrl;
    std::optional<base::Date> ndate;
    std::string func;
    int urlType = 0; // 0: the reader's parameters are appended to the address; 2, 3: loaded as it is
};
