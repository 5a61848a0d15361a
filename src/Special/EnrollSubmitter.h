#pragma once

#include "Model/Request/MTRequest.h"
#include "Model/Request/RequestSlot.h"

#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace ui {
class Image;
}

// Sends an enrolment, one request at a time: with pictures or a video, a check at the activity
// script ("active.php?m=join" at the server's root) gives the upload address; every picture is
// uploaded as JPEG, then the video's file (streamed from disk), each answering with an id; last
// the form goes to "active.php?m=join&id=…&func=zt" with the ids under "uppic" (joined by ",")
// and "upvideo". Without media only the form is sent. An upload ends when it stops moving, not
// after a fixed time, so that a large video on a slow network gets through.
//
// Any failure ends the submission with a notice and leaves the screen as it was. The uploads the
// server acknowledged are kept: a new submission with the same pictures (the same objects) and
// the same video sends only what is still missing, and goes straight to the form when nothing
// is. A form the server takes forgets them. The form's reply shows its "msg" whatever its
// status; a success tells the screen.
class EnrollSubmitter : public std::enable_shared_from_this<EnrollSubmitter> {
public:
    // Notices of the failures the server does not word.
    static constexpr const char* kCheckFailedText = "获取上传地址失败";
    static constexpr const char* kPictureFailedText = "上传图片失败";
    static constexpr const char* kUnreadableText = "数据请求失败";
    static constexpr const char* kBusyText = "提交中...";
    static constexpr double kJpegQuality = 0.7;
    // The largest video taken: one is refused when it is picked (and, should the file have grown
    // since, when it is sent).
    static constexpr uintmax_t kMaxVideoBytes = 50 * 1024 * 1024;
    static constexpr const char* kVideoTooLargeText = "视频不能超过50M，请重新选择";
    // True when the file is larger than the enrolment takes (false when it cannot be read).
    static bool videoTooLarge(const std::filesystem::path& file);

    class Screen {
    public:
        virtual ~Screen() = default;
        // The busy overlay over the page, from the start to the end of a submission.
        virtual void showBusy(bool /*shown*/) { }
        virtual void showNotice(const std::string& /*text*/) { }
        // The server took the enrolment.
        virtual void submitted() { }
    };

    enum class Stage { Idle, Checking, UploadingPicture, UploadingVideo, SendingForm };

    struct Enrolment {
        std::string topicId;
        std::map<std::string, std::string> fields; // the values, without the media
        std::vector<std::shared_ptr<ui::Image>> pictures;
        std::optional<std::filesystem::path> video;
    };

    static std::shared_ptr<EnrollSubmitter> create(Screen& screen);
    EnrollSubmitter(const EnrollSubmitter&) = delete;
    EnrollSubmitter& operator=(const EnrollSubmitter&) = delete;

    static std::string checkAddress();
    static std::string formAddress(const std::string& topicId);

    // Starts a submission; false, doing nothing, while one runs.
    bool submit(Enrolment enrolment);

    Stage stage() const { return m_stage; }
    // The picture being uploaded.
    size_t pictureIndex() const { return m_pictureIndex; }
    // The ids the last form carried: its pictures', in the enrolment's order, and its video's.
    const std::vector<std::string>& pictureIds() const { return m_pictureIds; }
    const std::optional<std::string>& videoId() const { return m_videoId; }

    // The id of a media upload's reply, or a failure's notice; read by itself, so that any bytes
    // can be tried on it.
    struct Upload {
        std::optional<std::string> id;
        std::string notice;
    };
    static Upload uploadReply(const std::string& body);

private:
    explicit EnrollSubmitter(Screen& screen);
    // A new request in the slot, heard by `finished` and `failed` (a transport failure).
    MTRequest& send(void (EnrollSubmitter::*finished)(const std::string&), void (EnrollSubmitter::*failed)(int));
    void checkReply(const std::string& body);
    void checkFailed(int error);
    // Sends the request, holding its file, as a single-file upload to the check's address: media
    // type 0 a picture, 1 a video.
    void upload(MTRequest& request, const char* part, int32_t mediaType);
    // The next upload the server has not acknowledged yet, or the form when none is left.
    void uploadNext();
    bool everythingUploaded() const;
    void uploadPicture();
    void pictureReply(const std::string& body);
    void pictureFailed(int error);
    void uploadVideo();
    void videoReply(const std::string& body);
    void sendForm();
    void formReply(const std::string& body);
    void requestFailed(int error);
    // Ends the submission with a notice.
    void end(const std::string& notice);

    Screen& m_screen;
    RequestSlot<MTRequest> m_request;
    Stage m_stage { Stage::Idle };
    Enrolment m_enrolment;
    std::string m_uploadURL;
    size_t m_pictureIndex { 0 };
    std::vector<std::string> m_pictureIds;
    std::optional<std::string> m_videoId;
    // What the server acknowledged, with its ids, until a form is taken.
    std::map<std::shared_ptr<ui::Image>, std::string> m_sentPictures;
    std::optional<std::pair<std::filesystem::path, std::string>> m_sentVideo;
};
