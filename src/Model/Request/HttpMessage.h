#pragma once

#include "Model/Request/HttpBase.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

class MyMessageUnit;

// The inbox reply ("news.php?m=push"): the items of "variable"."list" that the stored inbox
// does not hold yet go to its front, in reply order, and "KMID" rises to the newest number seen.
// Only the list's first MyMessageUnit::kMaxStored items are read (the newest, all the inbox
// keeps), and a title only as far as the inbox stores it.
// A "mid" outside 1 to 2^31 - 1 is no number: it reads as 0 and never moves "KMID".
// A reply that is not a JSON object fails with "数据请求失败" and so does a server text in
// "Message"."messagestr"; both leave the inbox as it was.
class HttpMessage : public HttpBase {
public:
    // The highest message number seen so far, sent back as the next request's "mid".
    static constexpr const char* kMidKey = "KMID";

    HttpMessage();
    ~HttpMessage() override;

    // The new messages of the last successful reply, in reply order.
    std::vector<std::shared_ptr<MyMessageUnit>> messageArray;

    void handleResult(const std::string& body) override;
    void handleReply(const std::string& body, std::optional<nlohmann::json> reply) override;
    // An inbox reply near its limit takes longer than a frame to read as JSON.
    bool readsReplyAside() const override { return true; }
    size_t replyLimit() const override;
    // Puts `messageArray` in front of the stored inbox and saves it.
    void handleLocalReadState();
};
