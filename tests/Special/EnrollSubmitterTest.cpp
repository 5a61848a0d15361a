/*
 * Drives an enrolment submission against a fake transport and checks the requests it sends, the
 * lines it reports to its page and the stage it ends in. A test submits an enrolment and then
 * plays the server one reply at a time: answer and failLatest settle the latest request and run
 * the process until idle, so the submitter has sent its next request or ended when they return.
 * With media still to upload the order is check, pictures, video, form; without media the form
 * goes alone. The transport keeps its requests for the whole test, so counts after a second
 * submission are taken relative to an earlier size.
 */
#include "Special/EnrollSubmitter.h"

#include "Model/Request/ApiConfig.h"
#include "platform/gfx/Image.h"
#include "platform/net/HttpTransport.h"
#include "support/FakeTransport.h"
#include "support/TestProcess.h"

#include <gtest/gtest.h>

#include <fstream>

namespace {

// The address the faked check hands out as its uploadapi. Reply and expectation share this
// constant, so a picture sent anywhere else fails the comparison.
constexpr const char* kUploadAddress = "http://127.0.0.1:8080/kavu/upload.php?type=enroll";

// The address is spliced into the JSON without escaping, which works as long as it holds no quote
// or backslash.
std::string checkSuccess() { return std::string(R"({"status":"success","msg":"","uploadapi":")") + kUploadAddress + R"("})"; }
// Writes aid as a JSON number, as in "aid":11. The video's reply in one test gives it as a string,
// so both forms have to be understood.
std::string uploaded(int aid) { return R"({"status":"success","msg":"上传成功","aid":)" + std::to_string(aid) + "}"; }

// Turns each call of the submitter into a line.
struct SubmitPage : EnrollSubmitter::Screen {
    // One list for the three callbacks, so that a test checks their order as well as their
    // content: "idle" has to come before the notice, and "submitted" after it.
    std::vector<std::string> lines;
    void showBusy(bool shown) override { lines.push_back(shown ? "busy" : "idle"); }
    void showNotice(const std::string& text) override { lines.push_back("notice " + text); }
    void submitted() override { lines.push_back("submitted"); }
};

// The order of the members matters. The process comes first because the transport and the video
// path are taken from it, and the page precedes the submitter that is created with it. Destruction
// runs backwards, so the page and the process outlive the fixture's hold on the submitter.
struct EnrollSubmitterTest : ::testing::Test {
    testsupport::TestProcess process;
    testsupport::FakeTransport& transport = process.transport();
    SubmitPage page;
    std::shared_ptr<EnrollSubmitter> submitter = EnrollSubmitter::create(page);
    std::filesystem::path video = process.home() / "clip.mov";

    // The temporary stream closes at the end of the statement, so the bytes are on disk before a
    // test submits. A later test looks for the same bytes in the upload's body.
    void SetUp() override { std::ofstream(video, std::ios::binary) << "movie-bytes"; }

    // The pictures look alike, yet the tests count each call's result as another picture: putting
    // a new one into an enrolment must lead to an upload.
    static std::shared_ptr<ui::Image> picture() { return ui::Image::filled(ui::Color::whiteColor(), { 8, 8 }); }

    // Builds an enrolment for topic 3001 with two text fields and the wanted media. The pictures
    // are new on each call, so a test of a retry has to keep one enrolment and submit that again
    // instead of calling this twice.
    EnrollSubmitter::Enrolment enrolment(size_t pictures, bool withVideo)
    {
        EnrollSubmitter::Enrolment made { "3001", { { "uname", "王" }, { "ufocus", "甲,乙" } }, {}, std::nullopt };
        for (size_t i = 0; i < pictures; ++i)
            made.pictures.push_back(picture());
        if (withVideo)
            made.video = video;
        return made;
    }
    // Answers the latest request with status 200; a refusal by the server is therefore a matter of
    // the body, not of the status. A failed ASSERT_TRUE leaves only this helper, and the test that
    // called it goes on.
    void answer(const std::string& body)
    {
        ASSERT_TRUE(transport.respondLatest(200, body));
        process.runUntilIdle();
    }
    // Ends the latest request without a reply. The code is one of net::UrlError, and the
    // submitter's notice can depend on it.
    void failLatest(int code)
    {
        ASSERT_TRUE(transport.failLatest(code));
        process.runUntilIdle();
    }
    // What each request was: check, picture, video or form.
    std::vector<std::string> kinds() const
    {
        std::vector<std::string> found;
        for (const auto& sent : transport.requests()) {
            // An unexpected GET is listed with its URL, so a failed comparison shows what was
            // asked for.
            if (sent.method == "GET")
                found.push_back(sent.url.find("act=check") != std::string::npos ? "check" : "get " + sent.url);
            else if (sent.body.find("name=\"uppic\"") != std::string::npos)
                found.push_back("picture");
            else if (sent.body.find("name=\"upvideo\"") != std::string::npos)
                found.push_back("video");
            else
                found.push_back("form");
        }
        return found;
    }
};

}

// With nothing to upload there is no need for an upload address, so the check is skipped and the
// form is the first and last request.
TEST_F(EnrollSubmitterTest, SendsOnlyTheFormWithoutMedia)
{
    ASSERT_TRUE(submitter->submit(enrolment(0, false)));
    // Read without running the process: submit has already sent the form and set the stage by the
    // time it returns.
    EXPECT_EQ(submitter->stage(), EnrollSubmitter::Stage::SendingForm);
    const auto& form = transport.last();
    EXPECT_EQ(form.method, "POST");
    EXPECT_EQ(form.url, ApiConfig::rootUrl("active.php?m=join&id=3001&func=zt"));
    EXPECT_EQ(form.field("uname"), "王");
    EXPECT_EQ(form.field("ufocus"), "甲,乙");
    // field tells a missing field from an empty one. Without media the two id fields must be
    // missing altogether, not sent empty.
    EXPECT_FALSE(form.field("uppic"));
    EXPECT_FALSE(form.field("upvideo"));
    answer(R"({"status":"success","msg":"报名成功"})");
    EXPECT_EQ(kinds(), (std::vector<std::string> { "form" }));
    // The busy state ends before the notice is shown, and the page learns of the success last.
    EXPECT_EQ(page.lines, (std::vector<std::string> { "busy", "idle", "notice 报名成功", "submitted" }));
    EXPECT_EQ(submitter->stage(), EnrollSubmitter::Stage::Idle);
}

// Follows the full chain: the check yields the address, each acknowledged upload starts the next
// one, and the collected ids travel in the form.
TEST_F(EnrollSubmitterTest, UploadsEachPictureThenTheVideoAndSendsTheirIds)
{
    ASSERT_TRUE(submitter->submit(enrolment(3, true)));
    // The reads of this reference come before the answer, because that answer makes the first
    // upload the transport's last request.
    const auto& check = transport.last();
    // The check continues the script's query.
    EXPECT_EQ(check.url.rfind(ApiConfig::rootUrl("active.php?m=join&"), 0), 0u) << check.url;
    // The parameters are looked for one by one, so their order after the fixed beginning of the
    // URL is left open.
    EXPECT_NE(check.url.find("id=3001"), std::string::npos);
    EXPECT_NE(check.url.find("func=zt"), std::string::npos);
    answer(checkSuccess());
    // The uploads run one after the other. Answering with 11 starts the second picture, 12 the
    // third, and 13 starts the video.
    for (int aid : { 11, 12, 13 }) {
        EXPECT_EQ(transport.last().url, kUploadAddress);
        answer(uploaded(aid));
    }
    EXPECT_EQ(submitter->stage(), EnrollSubmitter::Stage::UploadingVideo);
    // The video goes from its file, and only a stall ends its upload, whatever its length.
    EXPECT_EQ(transport.last().bodyFile, video);
    // The bytes come from the clip written in SetUp, which shows that the file named above is
    // really what the request carries.
    EXPECT_NE(transport.last().body.find("movie-bytes"), std::string::npos);
    EXPECT_EQ(transport.last().timeoutKind, net::TimeoutKind::NoProgress);
    // Here the id is a string and there is no msg; the upload must count as acknowledged all the
    // same.
    answer(R"({"status":"success","aid":"14"})");
    const auto& form = transport.last();
    // The ids are joined with commas in the order of the pictures: replies 11, 12 and 13 become
    // "11,12,13".
    EXPECT_EQ(form.field("uppic"), "11,12,13");
    EXPECT_EQ(form.field("upvideo"), "14");
    EXPECT_EQ(form.field("uname"), "王");
    answer(R"({"status":"success","msg":"报名成功"})");
    EXPECT_EQ(kinds(), (std::vector<std::string> { "check", "picture", "picture", "picture", "video", "form" }));
    EXPECT_EQ(page.lines.back(), "submitted");
    // The ids stay readable after the form was taken, even though a later submission of the same
    // media uploads afresh.
    EXPECT_EQ(submitter->pictureIds(), (std::vector<std::string> { "11", "12", "13" }));
}

// Plays a script of replies per case, of which the last one fails, on one submitter that is reused
// throughout. Where the server gives a msg, that becomes the notice; lost, unreadable or wordless
// replies get a text of the client's own, which depends on the step that failed.
TEST_F(EnrollSubmitterTest, EndsAtAnyFailureWithItsNoticeAndStartsAgainFromTheCheck)
{
    // Replies up to the failing one: a body, or a transport failure's code.
    struct Reply {
        std::string body;
        // Zero marks a reply with a body. Any other value makes the loop below fail the request
        // with it, and the body is then unused.
        int error = 0;
    };
    const Reply check { checkSuccess() };
    // Serves all three pictures of a case, so they share the id 7; the submitter must count
    // uploads and not distinct ids.
    const Reply picture { uploaded(7) };
    // The position in a script decides what a reply answers: first the check, then three pictures,
    // fifth the video, sixth the form. "form refused" therefore has six replies, while "third
    // picture refused" stops at the fourth.
    const struct {
        const char* name;
        std::vector<Reply> replies;
        std::string notice;
    } cases[] = {
        { "check refused", { { R"({"status":"error","msg":"活动已结束"})" } }, "活动已结束" },
        { "check lost", { { {}, net::UrlError::TimedOut } }, EnrollSubmitter::kCheckFailedText },
        { "check unreadable", { { "<html>" } }, "数据请求失败" },
        { "check without address", { { R"({"status":"success"})" } }, "数据请求失败" },
        { "third picture refused", { check, picture, picture, { R"({"status":"error","msg":"图片太大"})" } }, "图片太大" },
        { "picture lost", { check, { {}, net::UrlError::TimedOut } }, EnrollSubmitter::kPictureFailedText },
        { "picture unreadable", { check, { "[1]" } }, "数据请求失败" },
        { "video refused", { check, picture, picture, picture, { R"({"status":"error","msg":"视频太长"})" } }, "视频太长" },
        { "video lost offline", { check, picture, picture, picture, { {}, net::UrlError::NotConnectedToInternet } }, "抱歉，无法与服务端连接" },
        { "video lost", { check, picture, picture, picture, { {}, net::UrlError::TimedOut } }, "数据请求失败" },
        { "form refused", { check, picture, picture, picture, { uploaded(9) }, { R"({"status":"error","msg":"已报过名"})" } }, "已报过名" },
        { "form refused without words", { check, picture, picture, picture, { uploaded(9) }, { R"({"status":"error"})" } }, "数据请求失败" },
        { "form lost", { check, picture, picture, picture, { uploaded(9) }, { {}, net::UrlError::CannotConnectToHost } }, "数据请求失败" },
        { "form unreadable", { check, picture, picture, picture, { uploaded(9) }, { "oops" } }, "数据请求失败" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        page.lines.clear();
        // The transport is not emptied between cases, unlike page.lines, so the case's own
        // requests are counted from here.
        const size_t before = transport.requests().size();
        // Other media each time: nothing the server acknowledged before is left out.
        auto other = enrolment(3, true);
        // Naming the clip after the case gives a path no earlier case used. With the same path, an
        // upload acknowledged earlier could be skipped and the script would no longer match the
        // requests.
        other.video = process.home() / (std::string(c.name) + ".mov");
        std::ofstream(*other.video, std::ios::binary) << "movie-bytes";
        // Also shows that the case before left the submitter ready, since a submission is refused
        // while another one runs.
        ASSERT_TRUE(submitter->submit(other));
        for (const auto& reply : c.replies) {
            if (reply.error)
                failLatest(reply.error);
            else
                answer(reply.body);
        }
        EXPECT_EQ(submitter->stage(), EnrollSubmitter::Stage::Idle);
        EXPECT_EQ(page.lines, (std::vector<std::string> { "busy", "idle", "notice " + c.notice }));
        // As many requests as replies means that nothing was sent after the failure: "picture
        // lost" has two, the check and the first picture.
        EXPECT_EQ(transport.requests().size() - before, c.replies.size());
        EXPECT_EQ(transport.pendingCount(), 0u);
    }
    // The next submission of other pictures checks again and uploads every picture from the first.
    ASSERT_TRUE(submitter->submit(enrolment(3, true)));
    EXPECT_EQ(kinds().back(), "check");
    answer(checkSuccess());
    // Earlier cases got as far as the form. The index must not carry over from them, or the first
    // pictures of this enrolment would be left out.
    EXPECT_EQ(submitter->pictureIndex(), 0u);
    EXPECT_EQ(kinds().back(), "picture");
}

// A retry of the same enrolment sends only what the server has not acknowledged.
TEST_F(EnrollSubmitterTest, ARetrySendsOnlyWhatTheServerHasNotAcknowledged)
{
    // One enrolment used for the retries, so they hold the very same picture objects and video
    // path. That sameness is what lets the submitter recognise acknowledged uploads.
    const auto same = enrolment(3, true);
    ASSERT_TRUE(submitter->submit(same));
    answer(checkSuccess());
    answer(uploaded(11));
    answer(uploaded(12));
    // Pictures one and two are acknowledged as 11 and 12 and the third is lost, so firstTry
    // becomes 4: the check and three picture uploads.
    failLatest(net::UrlError::TimedOut);
    const size_t firstTry = transport.requests().size();

    ASSERT_TRUE(submitter->submit(same));
    answer(checkSuccess());
    // A check is needed again because uploads remain, but then the work resumes at index 2, the
    // third picture.
    EXPECT_EQ(submitter->pictureIndex(), 2u);
    answer(uploaded(13));
    answer(uploaded(14));
    // The form is lost after the last upload was acknowledged; the ids 11 to 14 have to survive
    // this as well.
    failLatest(net::UrlError::NetworkConnectionLost);
    // Kept in a variable because both iterators below must come from the same vector, and kinds
    // returns a new one per call.
    auto tries = kinds();
    EXPECT_EQ(std::vector(tries.begin() + firstTry, tries.end()), (std::vector<std::string> { "check", "picture", "video", "form" }));

    // Everything is on the server: only the form goes.
    const size_t secondTry = transport.requests().size();
    ASSERT_TRUE(submitter->submit(same));
    // The earlier tries made 4 requests each, so this is the ninth, and it is the form itself with
    // no check before it.
    EXPECT_EQ(transport.requests().size(), secondTry + 1);
    EXPECT_EQ(transport.last().field("uppic"), "11,12,13");
    EXPECT_EQ(transport.last().field("upvideo"), "14");

    // A picture taken away is not sent; one put in its place is uploaded.
    auto changed = same;
    // Replaces the middle picture by one the server has not seen, while its neighbours and the
    // video remain acknowledged.
    changed.pictures[1] = picture();
    // Ends the third try, whose form is still waiting. Without this the next submit would be
    // refused because one is running.
    answer(R"({"status":"error","msg":"请稍后再试"})");
    ASSERT_TRUE(submitter->submit(changed));
    answer(checkSuccess());
    // The first picture is skipped as acknowledged, and the new one stands at index 1.
    EXPECT_EQ(submitter->pictureIndex(), 1u);
    answer(uploaded(15));
    // After 15 nothing else needs uploading, so the form follows at once. The new id takes the
    // place of 12, between its old neighbours.
    EXPECT_EQ(transport.last().field("uppic"), "11,15,13");
    answer(R"({"status":"success","msg":"报名成功"})");

    // A form taken forgets the uploads.
    ASSERT_TRUE(submitter->submit(changed));
    // Once a form was taken, the same enrolment counts as a new one and begins with the check;
    // after a failure with everything uploaded it would begin with the form.
    EXPECT_EQ(kinds().back(), "check");
}

// A video over the limit is not sent, even when it grew after it was picked.
TEST_F(EnrollSubmitterTest, RefusesAVideoOverTheLimit)
{
    std::filesystem::resize_file(video, EnrollSubmitter::kMaxVideoBytes + 1); // sparse
    EXPECT_TRUE(EnrollSubmitter::videoTooLarge(video));
    // A file that cannot be found is not too large. Its absence is reported as unreadable data
    // when it is due to be sent.
    EXPECT_FALSE(EnrollSubmitter::videoTooLarge(process.home() / "gone.mov"));
    // submit accepts the enrolment and the check goes out; the size is looked at after that, when
    // the video's turn comes. This is what catches a file that grew since it was picked.
    ASSERT_TRUE(submitter->submit(enrolment(0, true)));
    answer(checkSuccess());
    EXPECT_EQ(page.lines, (std::vector<std::string> { "busy", "idle", std::string("notice ") + EnrollSubmitter::kVideoTooLargeText }));
    // The one request is the check, so no byte of the video was sent.
    EXPECT_EQ(transport.requests().size(), 1u);
    // The limit itself is still allowed; one byte more, as above, is not.
    std::filesystem::resize_file(video, EnrollSubmitter::kMaxVideoBytes);
    EXPECT_FALSE(EnrollSubmitter::videoTooLarge(video));
}

// Media that cannot be turned into an upload must end the submission with a notice instead of
// leaving the page busy.
TEST_F(EnrollSubmitterTest, EndsWhenAPictureOrTheVideoCannotBeRead)
{
    auto withoutPixels = enrolment(1, false);
    // A null picture stands for one without usable pixels; the submitter has to cope with it and
    // not dereference it.
    withoutPixels.pictures[0] = nullptr;
    auto missingFile = enrolment(0, true);
    missingFile.video = process.home() / "gone.mov";
    for (auto* sent : { &withoutPixels, &missingFile }) {
        page.lines.clear();
        // Accepted at first, since the media are read after the check was answered. The second
        // round also shows that the first one returned the submitter to idle.
        ASSERT_TRUE(submitter->submit(*sent));
        answer(checkSuccess());
        EXPECT_EQ(page.lines, (std::vector<std::string> { "busy", "idle", "notice 数据请求失败" }));
        EXPECT_EQ(transport.pendingCount(), 0u);
    }
}

// The second call returns false and leaves the running submission alone: the sole request is still
// the first one's check.
TEST_F(EnrollSubmitterTest, IgnoresASecondSubmissionWhileOneRuns)
{
    ASSERT_TRUE(submitter->submit(enrolment(1, false)));
    EXPECT_FALSE(submitter->submit(enrolment(0, false)));
    EXPECT_EQ(transport.requests().size(), 1u);
}
