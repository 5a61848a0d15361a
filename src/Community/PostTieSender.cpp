/*
 * Runs one send as a chain of replies: start either posts at once or uploads the first photo, a
 * good upload reply moves the index and uploads the next, and the question goes out when the index
 * reaches the photo count. Whichever way the chain ends, the screen is told through senderEnded,
 * unless it is gone or a new start dropped the send. The object must be held by a shared_ptr,
 * because the requests are given shared_from_this().
 */
#include "Community/PostTieSender.h"

#include "Model/Request/ApiConfig.h"
#include "platform/base/Json.h"
#include "platform/gfx/Image.h"
#include "platform/net/UrlQuery.h"

#include <cctype>

using base::Json;

namespace {

constexpr const char* kUploadRejected = "图片上传错误";
constexpr const char* kUploadFailed = "上传图片失败";
constexpr const char* kQuestionFailed = "帖子发送失败";

}

PostTieSender::PostTieSender(std::weak_ptr<PostTieSenderScreen> screen)
    : m_screen(std::move(screen))
{
}

std::string PostTieSender::uploadUrl(int32_t uid, const std::string& auth)
{
    return net::UrlQuery(ApiConfig::apiUrl("upload.php")).add("type", "image").add("userid", uid).add("auth", auth).str();
}

bool PostTieSender::isSuccess(const std::string& body)
{
    auto reply = Json::parseObject(body);
    if (!reply || !Json::has(*reply, "status"))
        return false;
    const auto& status = (*reply)["status"];
    // Both readings must be 0, so a fraction such as 0.5 is refused even if its whole part is 0.
    if (status.is_number())
        return Json::int32Of(status) == 0 && Json::doubleOf(status) == 0;
    // A status sent as text counts when it is the number 0 written out.
    if (status.is_string()) {
        // Text must begin with a digit, which keeps an empty status or a word from passing as 0.
        const std::string text = status.get<std::string>();
        return !text.empty() && std::isdigit(static_cast<unsigned char>(text[0])) && Json::int32Of(status) == 0;
    }
    return false;
}

void PostTieSender::start(std::vector<std::shared_ptr<ui::Image>> photos, Question question, int32_t uid, const std::string& auth)
{
    // The old requests go before the photos and the index are replaced, so a late upload reply
    // does not advance the new chain.
    m_postImgRequest.reset();
    m_postRequest.reset();
    m_photos = std::move(photos);
    m_question = std::move(question);
    m_uploadUrl = uploadUrl(uid, auth);
    m_uploadImgIndex = 0;
    if (m_photos.empty())
        postQuestion();
    else
        uploadStep();
}

void PostTieSender::uploadStep()
{
    if (m_uploadImgIndex >= int(m_photos.size())) {
        postQuestion();
        return;
    }
    const auto& photo = m_photos[size_t(m_uploadImgIndex)];
    // A null photo takes the same way out as one that yields no data.
    std::string jpeg = photo ? photo->jpegData(kJpegQuality) : std::string();
    if (jpeg.empty()) {
        // A picture that cannot be encoded is not sent as an empty file.
        fail(kUploadRejected);
        return;
    }
    auto request = std::make_shared<MTRequest>();
    request->method = "POST";
    request->replyLimit = ApiConfig::maxActionReplyBytes;
    request->URL = m_uploadUrl;
    request->uploadImage = true;
    request->uploadName = "file[]";
    request->mediaType = 0;
    request->imageData = std::move(jpeg);
    request->setReplyHandlers(shared_from_this(), [](PostTieSender& sender, const std::string& body) { sender.uploaded(body); },
        [](PostTieSender& sender, int) { sender.fail(kUploadFailed); });
    m_postImgRequest = request;
    request->sendAsynchRequest();
}

void PostTieSender::uploaded(const std::string& body)
{
    m_postImgRequest.reset();
    if (!isSuccess(body)) {
        fail(kUploadRejected);
        return;
    }
    // Moved on after a good reply, so the index names the photo in flight and equals the count
    // once all are taken.
    ++m_uploadImgIndex;
    uploadStep();
}

void PostTieSender::postQuestion()
{
    auto request = std::make_shared<MTRequest>();
    request->method = "POST";
    request->replyLimit = ApiConfig::maxActionReplyBytes;
    request->URL = ApiConfig::apiUrl("ask.php");
    request->setParam_forKey("question", "m");
    request->setParam_forKey(m_question.question, "question");
    request->setParam_forKey(m_question.content, "content");
    if (m_question.catid)
        request->setParam_forKey(*m_question.catid, "catid");
    request->setReplyHandlers(shared_from_this(), [](PostTieSender& sender, const std::string& body) { sender.posted(body); },
        [](PostTieSender& sender, int) { sender.fail(kQuestionFailed); });
    m_postRequest = request;
    request->sendAsynchRequest();
}

void PostTieSender::posted(const std::string& body)
{
    m_postRequest.reset();
    auto screen = m_screen.lock();
    if (!screen)
        return;
    // Ended before the body is read, so the overlay goes even when the reply is not a JSON object,
    // in which case no notice follows. senderPosted comes last because it closes the composer.
    screen->senderEnded();
    auto reply = Json::parseObject(body);
    if (!reply)
        return;
    screen->senderShowNotice(Json::textOr(*reply, "msg"));
    if (isSuccess(body))
        screen->senderPosted();
}

void PostTieSender::fail(const char* notice)
{
    m_postImgRequest.reset();
    m_postRequest.reset();
    if (auto screen = m_screen.lock()) {
        screen->senderShowNotice(notice);
        screen->senderEnded();
    }
}
