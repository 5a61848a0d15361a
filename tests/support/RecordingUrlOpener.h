#pragma once

#include "platform/services/UrlOpener.h"

#include <memory>
#include <string>
#include <vector>

namespace testsupport {

// An opener that opens any address while `canOpen` holds and keeps the opened ones.
class RecordingUrlOpener final : public services::UrlOpener {
public:
    // Installs a new opener in the current process context.
    static std::shared_ptr<RecordingUrlOpener> install();

    bool canOpenURL(const std::string&) const override { return canOpen; }
    bool openURL(const std::string& url) override
    {
        if (!canOpen)
            return false;
        opened.push_back(url);
        return true;
    }

    bool canOpen = true;
    std::vector<std::string> opened;
};

}
