#pragma once

#include <string>

namespace services {

// Opens addresses in other apps (the app store, the web browser).
//
// No other app runs here, so the program's opener can open nothing: it answers NO to every
// address and opens none. Tests derive an opener that can open what they choose and keeps what
// was opened. Main thread only.
class UrlOpener {
public:
    virtual ~UrlOpener() = default;

    // The process context's opener.
    static UrlOpener& shared();

    // Whether some app would open the address.
    virtual bool canOpenURL(const std::string& /*url*/) const { return false; }
    // Opens the address; false when nothing opened it.
    virtual bool openURL(const std::string& url) { return canOpenURL(url); }
};

}
