/*
 * Runs an enrolment as a chain of asynchronous requests in which a successful reply starts the
 * next step. submit begins with the check, whose reply supplies the address for the uploads, and
 * uploadNext then chooses between a picture, the video and the form after each acknowledged
 * upload. The steps share the stage, the picture index and the records of acknowledged media.
 * Success and failure alike leave through end, which makes the object idle and ready for another
 * submission.
 */
#include "Special/EnrollSubmitter.h"

#include "Model/Request/ApiConfig.h"
#include "Model/Request/HttpBase.h"
#include "Special/EnrollValues.h"
#include "platform/base/Json.h"
#include "platform/gfx/Image.h"
#include "platform/net/UrlQuery.h"

#include <algorithm>

using base::Json;

namespace {

// The words of a transfer that failed, as the form requests word them.
std::string failureText(int error)
{
    return error == net::UrlError::NotConnectedToInternet ? HttpBase::kNoConnectionText : HttpBase::kRequestFailedText;
}

// The reply's "msg", or the plain failure when the server gave none.
std::string failureNotice(const nlohmann::json& reply)
{
    const std::string msg = Json::textOr(reply, "msg");
    return msg.empty() ? EnrollSubmitter::kUnreadableText : msg;
}

bool succeeded(const nlohmann::json& reply)
{
    return Json::textOr(reply, "status") == "success";
}

}

std::shared_ptr<EnrollSubmitter> EnrollSubmitter::create(Screen& screen)
{
    // The constructor is private, so std::make_shared cannot call it. The object has to live in a
    // shared_ptr because send calls shared_from_this.
    return std::shared_ptr<EnrollSubmitter>(new EnrollSubmitter(screen));
}

EnrollSubmitter::EnrollSubmitter(Screen& screen)
    : m_screen(screen)
{
}

std::string EnrollSubmitter::checkAddress()
{
    return net::UrlQuery(ApiConfig::rootUrl("active.php")).add("m", "join").str();
}

std::string EnrollSubmitter::formAddress(const std::string& topicId)
{
    return net::UrlQuery(ApiConfig::rootUrl("active.php")).add("m", "join").add("id", topicId).add("func", "zt").str();
}

bool EnrollSubmitter::videoTooLarge(const std::filesystem::path& file)
{
    // The error_code overload does not throw. On failure it returns the largest uintmax_t, which
    // would pass for a huge file, so the error is tested before the size. A file of exactly
    // 52,428,800 bytes is still accepted.
    std::error_code error;
    const auto bytes = std::filesystem::file_size(file, error);
    return !error && bytes > kMaxVideoBytes;
}

bool EnrollSubmitter::submit(Enrolment enrolment)
{
    // The stage is what keeps two submissions from overlapping. It leaves Idle before the first
    // request goes out, and end puts it back.
    if (m_stage != Stage::Idle)
        return false;
    m_enrolment = std::move(enrolment);
    // Acknowledged media the reader has taken away since are not sent.
    std::erase_if(m_sentPictures, [this](const auto& sent) {
        return std::ranges::find(m_enrolment.pictures, sent.first) == m_enrolment.pictures.end();
    });
    // An enrolment without a video also differs from the recorded path, so its record goes too.
    // After this line a set m_sentVideo belongs to the current video, and the later steps need not
    // compare paths again.
    if (m_sentVideo && m_enrolment.video != m_sentVideo->first)
        m_sentVideo.reset();
    m_pictureIndex = 0;
    m_screen.showBusy(true);
    if (everythingUploaded()) {
        sendForm();
        return true;
    }
    m_stage = Stage::Checking;
    auto& request = send(&EnrollSubmitter::checkReply, &EnrollSubmitter::checkFailed);
    request.method = "GET";
    request.URL = checkAddress();
    request.setParam_forKey(m_enrolment.topicId, "id");
    request.setParam_forKey("zt", "func");
    request.setParam_forKey("check", "act");
    request.sendAsynchRequest();
    return true;
}

bool EnrollSubmitter::everythingUploaded() const
{
    // An enrolment without pictures passes, since all_of is true for an empty list. With no video
    // either, submit goes straight to the form.
    const bool pictures = std::ranges::all_of(m_enrolment.pictures,
        [this](const auto& picture) { return m_sentPictures.contains(picture); });
    return pictures && (!m_enrolment.video || m_sentVideo);
}

MTRequest& EnrollSubmitter::send(void (EnrollSubmitter::*finished)(const std::string&), void (EnrollSubmitter::*failed)(int))
{
    m_request = std::make_shared<MTRequest>();
    m_request->replyLimit = ApiConfig::maxActionReplyBytes;
    // Each step names its own pair of handlers. The caller still has to fill in the returned
    // request and start it with sendAsynchRequest.
    m_request->setReplyHandlers<EnrollSubmitter>(shared_from_this(),
        [finished](EnrollSubmitter& self, const std::string& body) { (self.*finished)(body); },
        [failed](EnrollSubmitter& self, int error) { (self.*failed)(error); });
    return *m_request;
}

void EnrollSubmitter::checkReply(const std::string& body)
{
    auto reply = Json::parseObject(body);
    if (!reply)
        return end(kUnreadableText);
    if (!succeeded(*reply))
        return end(failureNotice(*reply));
    // The uploads post to this address, so a successful reply that lacks it ends the submission
    // here.
    m_uploadURL = Json::textOr(*reply, "uploadapi");
    if (m_uploadURL.empty())
        return end(kUnreadableText);
    uploadNext();
}

void EnrollSubmitter::uploadNext()
{
    const auto& pictures = m_enrolment.pictures;
    // A picture listed twice is uploaded once. For A, B, A the index stops at 0 and 1, then skips
    // 2 because A is already in the map; sendForm still lists A's id twice.
    while (m_pictureIndex < pictures.size() && m_sentPictures.contains(pictures[m_pictureIndex]))
        ++m_pictureIndex;
    if (m_pictureIndex < pictures.size())
        uploadPicture();
    else if (m_enrolment.video && !m_sentVideo)
        uploadVideo();
    else
        sendForm();
}

void EnrollSubmitter::checkFailed(int)
{
    end(kCheckFailedText);
}

void EnrollSubmitter::uploadPicture()
{
    const auto& picture = m_enrolment.pictures[m_pictureIndex];
    // A null picture is treated like one that cannot be encoded: both give an empty string and end
    // the submission before a request is made.
    std::string jpeg = picture ? picture->jpegData(kJpegQuality) : std::string();
    if (jpeg.empty())
        return end(kUnreadableText);
    m_stage = Stage::UploadingPicture;
    auto& request = send(&EnrollSubmitter::pictureReply, &EnrollSubmitter::pictureFailed);
    request.imageData = std::move(jpeg);
    upload(request, EnrollValues::kPicturesKey, 0);
}

void EnrollSubmitter::upload(MTRequest& request, const char* part, int32_t mediaType)
{
    request.method = "POST";
    request.URL = m_uploadURL;
    request.uploadImage = true;
    request.uploadName = part;
    request.mediaType = mediaType;
    request.sendAsynchRequest();
}

EnrollSubmitter::Upload EnrollSubmitter::uploadReply(const std::string& body)
{
    // Either the id or the notice is filled, never both. The picture and video handlers test the
    // id and hand the notice to end when it is absent.
    auto reply = Json::parseObject(body);
    if (!reply)
        return { std::nullopt, kUnreadableText };
    if (!succeeded(*reply))
        return { std::nullopt, failureNotice(*reply) };
    return { std::to_string(Json::int32(*reply, "aid")), {} };
}

void EnrollSubmitter::pictureReply(const std::string& body)
{
    const auto upload = uploadReply(body);
    if (!upload.id)
        return end(upload.notice);
    // The index still points at the picture just sent, because uploadNext moves it only after this
    // record is made and submit is refused meanwhile.
    m_sentPictures[m_enrolment.pictures[m_pictureIndex]] = *upload.id;
    uploadNext();
}

void EnrollSubmitter::pictureFailed(int)
{
    end(kPictureFailedText);
}

void EnrollSubmitter::uploadVideo()
{
    // The dereference relies on uploadNext having found a video. An empty file is refused along
    // with an unreadable one.
    const auto& video = *m_enrolment.video;
    std::error_code error;
    const auto bytes = std::filesystem::file_size(video, error);
    if (error || bytes == 0)
        return end(kUnreadableText);
    if (bytes > kMaxVideoBytes)
        return end(kVideoTooLargeText);
    m_stage = Stage::UploadingVideo;
    auto& request = send(&EnrollSubmitter::videoReply, &EnrollSubmitter::requestFailed);
    request.uploadFile = video;
    upload(request, EnrollValues::kVideoKey, 1);
}

void EnrollSubmitter::videoReply(const std::string& body)
{
    const auto upload = uploadReply(body);
    if (!upload.id)
        return end(upload.notice);
    m_sentVideo = { *m_enrolment.video, *upload.id };
    uploadNext();
}

void EnrollSubmitter::sendForm()
{
    m_stage = Stage::SendingForm;
    auto& request = send(&EnrollSubmitter::formReply, &EnrollSubmitter::requestFailed);
    request.method = "POST";
    request.URL = formAddress(m_enrolment.topicId);
    // The ids are collected by walking the enrolment, because the map is ordered by pointer and
    // would lose the reader's order.
    m_pictureIds.clear();
    for (const auto& picture : m_enrolment.pictures) {
        if (auto sent = m_sentPictures.find(picture); sent != m_sentPictures.end())
            m_pictureIds.push_back(sent->second);
    }
    m_videoId = m_sentVideo ? std::optional(m_sentVideo->second) : std::nullopt;
    // The media ids go into a copy, so m_enrolment.fields stays without them.
    auto fields = m_enrolment.fields;
    if (!m_pictureIds.empty())
        fields[EnrollValues::kPicturesKey] = EnrollValues::joined(m_pictureIds);
    if (m_videoId)
        fields[EnrollValues::kVideoKey] = *m_videoId;
    request.paramsFromDictionary(fields);
    request.sendAsynchRequest();
}

void EnrollSubmitter::formReply(const std::string& body)
{
    auto reply = Json::parseObject(body);
    if (!reply)
        return end(kUnreadableText);
    const bool success = succeeded(*reply);
    if (success) {
        m_sentPictures.clear();
        m_sentVideo.reset();
    }
    // end runs before submitted, so the screen hears of the success with the stage idle and the
    // overlay down.
    end(success ? Json::textOr(*reply, "msg") : failureNotice(*reply));
    if (success)
        m_screen.submitted();
}

void EnrollSubmitter::requestFailed(int error)
{
    end(failureText(error));
}

void EnrollSubmitter::end(const std::string& notice)
{
    // The stage is reset before the screen is told, so a screen that submits again from one of
    // these calls is not refused.
    m_stage = Stage::Idle;
    m_request.reset();
    m_screen.showBusy(false);
    if (!notice.empty())
        m_screen.showNotice(notice);
}
