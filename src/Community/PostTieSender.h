#pragma once

#include "Model/Request/MTRequest.h"
#include "Model/Request/RequestSlot.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace ui {
class Image;
}

// What the question composer hears of a send.
class PostTieSenderScreen {
public:
    virtual ~PostTieSenderScreen() = default;
    // A text notice for the reader.
    virtual void senderShowNotice(const std::string&) { }
    // The send is over, posted or not: the busy overlay goes and "发送" works again.
    virtual void senderEnded() { }
    // The server took the question: the restored draft goes and the composer closes.
    virtual void senderPosted() { }
};

// The send chain of the question composer: the photos are uploaded one at a time in their order,
// each only after the one before was taken, and the question is posted after the last. A photo
// that is not taken stops the chain before the question. A reply counts as success only when it
// is a JSON object whose "status" is there and reads as 0: a gate's {"level", "error"} is not a
// success.
//
// The composer owns the sender; a reply that arrives after the composer is gone is heard by
// nobody. Main thread only.
class PostTieSender : public std::enable_shared_from_this<PostTieSender> {
public:
    struct Question {
        std::string question; // the subject as typed; empty for kinds other than a question
        std::string content; // the description as typed
        std::optional<std::string> catid; // none: the field is left out
    };

    explicit PostTieSender(std::weak_ptr<PostTieSenderScreen> screen);

    // Uploads `photos` for the user, then posts `question`. A send already under way is dropped.
    void start(std::vector<std::shared_ptr<ui::Image>> photos, Question question, int32_t uid, const std::string& auth);

    // The photo being uploaded.
    int uploadImgIndex() const { return m_uploadImgIndex; }

    // "upload.php?type=image&userid=%d&auth=%@" on the API server, the auth escaped.
    static std::string uploadUrl(int32_t uid, const std::string& auth);
    // A JSON object with "status" present and 0.
    static bool isSuccess(const std::string& body);

    static constexpr double kJpegQuality = 0.7;

private:
    void uploadStep();
    void uploaded(const std::string& body);
    void postQuestion();
    void posted(const std::string& body);
    void fail(const char* notice);

    std::weak_ptr<PostTieSenderScreen> m_screen;
    std::vector<std::shared_ptr<ui::Image>> m_photos;
    Question m_question;
    std::string m_uploadUrl;
    int m_uploadImgIndex { 0 };
    RequestSlot<MTRequest> m_postImgRequest;
    RequestSlot<MTRequest> m_postRequest;
};
