#pragma once

#include "Model/Request/HttpBase.h"

#include <cstdint>
#include <memory>
#include <string>

class NewsDetailUnit;

// The article reply ("news.php?m=detail", "paper.php?m=detail", or a favourite's address) into
// one NewsDetailUnit. The article screen replays its stored copy through readLocalDetail first,
// then asks the server with the same object.
//
// A gate ({"level": "need_login"}) ends with code 0 and errorLevel set, which the screen checks
// first. A reply that is not an object, has no "variable", or whose article has no text "title"
// fails; the article shown before (newsdetailunit, json and the video fields) stays as it was.
class HttpNewsDetail : public HttpBase {
public:
    // A printed-paper article: its "img" holds picture records.
    bool showPaper = false;
    // Set by the screen to tell the server's reply from the stored copy; not read here.
    bool fromServer = false;

    // The article of the last good reply; a new record each time.
    std::shared_ptr<NewsDetailUnit> newsdetailunit;
    // The body of the last good reply, for the screen to store as the offline copy.
    std::string json;
    // The video's poster picture and address, from the last reply that had a video object.
    std::string videoPic;
    std::string videoUrl;
    int32_t add_integral = 0;
    // The gate of the last reply ("need_login", "no_rights"), or empty.
    std::string errorLevel;
    // The text beside a gate.
    std::string errorString;

    void handleResult(const std::string& body) override;
    void handleReply(const std::string& body, std::optional<nlohmann::json> reply) override;
    bool readsReplyAside() const override { return true; }
    size_t replyLimit() const override;
    // Parses a stored reply as if the server had sent it, so the delegate hears before this
    // returns. False, with no delegate call, for the empty text.
    bool readLocalDetail(const std::string& text);
};
