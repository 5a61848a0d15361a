#pragma once

#include "Model/Request/HttpBase.h"
#include "platform/base/Date.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

class FlashUnit;
class NoticeUnit;

// The start-up check ("news.php?m=check&city="). Its "variable" switches features of the whole
// app through the settings (the keys below), dates the channel list and brings the launch-ad
// pictures and the notice picture. A reply without "variable" fails and stores nothing. The
// printed paper's first and last days are stored only when they are days of the calendar.
//
// After every successful parse it posts "HasNewVersionNoti" (no object, no user information).
class HttpUpdate : public HttpBase {
public:
    static constexpr const char* kLatestVersionKey = "LATEST_VERSION";
    static constexpr const char* kShowAdKey = "KSHOWAD";
    static constexpr const char* kCdnKey = "KCDN";
    static constexpr const char* kCommentLoginKey = "KCMTLOGIN";
    static constexpr const char* kUpDownKey = "KUPDOWN";
    static constexpr const char* kPaperMinDateKey = "PaperShowMinDate";
    static constexpr const char* kPaperMaxDateKey = "PaperShowMaxDate";
    static constexpr const char* kNewVersionNotification = "HasNewVersionNoti";

    HttpUpdate();
    ~HttpUpdate() override;

    // "update_class": when the channel list last changed (0 when absent).
    double update_date = 0;
    // The launch-ad pictures of the last successful reply, in reply order.
    std::vector<std::shared_ptr<FlashUnit>> flashArray;
    // The notice of the last reply that had one; a reply without a notice keeps it.
    std::shared_ptr<NoticeUnit> noticeUnit;
    // Kept for callers; nothing sets it.
    std::optional<base::Date> topClass;

    void handleResult(const std::string& body) override;
    size_t replyLimit() const override;
};
