/*
 * Follows a post from the first photo to the final notice, with the fake transport as server and a
 * recording screen as the sender's listener. The sender works as a chain: it uploads one photo,
 * waits for an accepted reply, goes on to the next, and posts the question after the last; without
 * photos it posts at once. A rejected reply or a transport failure ends the chain. The tests
 * therefore check two things, which requests went out and in what order the screen was told.
 */
#include "Community/PostTieSender.h"

#include "platform/gfx/Image.h"
#include "support/FakeTransport.h"
#include "support/TestProcess.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Turns each call of the sender into a line.
struct RecordingComposer : PostTieSenderScreen {
    // Keeps the order of the calls as well as their texts, since the tests compare the whole
    // sequence.
    std::vector<std::string> lines;
    void senderShowNotice(const std::string& text) override { lines.push_back("notice " + text); }
    void senderEnded() override { lines.push_back("ended"); }
    void senderPosted() override { lines.push_back("posted"); }
};

// One sender serves several sends within a test, so leftovers of an earlier attempt would show in
// the next. Tests that loop clear composer->lines themselves.
struct PostTieSenderTest : ::testing::Test {
    testsupport::TestProcess process;
    testsupport::FakeTransport& fake = process.transport();
    std::shared_ptr<RecordingComposer> composer = std::make_shared<RecordingComposer>();
    std::shared_ptr<PostTieSender> sender = std::make_shared<PostTieSender>(composer);

    // The photos differ in width and colour: photo 0 is 30 points wide, photo 1 is 31, and so on.
    static std::vector<std::shared_ptr<ui::Image>> photos(int count)
    {
        std::vector<std::shared_ptr<ui::Image>> made;
        for (int i = 0; i < count; ++i)
            made.push_back(ui::Image::filled(ui::Color::fromRGB255(40 * i, 90, 200), { 30.0 + i, 20 }));
        return made;
    }
    // Starts an attempt and lets it run up to its first request, which then waits for answer() or
    // a failure.
    void send(int photoCount, std::optional<std::string> catid = std::nullopt)
    {
        // The last argument contains +, / and =, which have to be percent-encoded in the upload's
        // query; a bare + is commonly read there as a space.
        sender->start(photos(photoCount), { "路灯不亮", "小区门口的路灯坏了", std::move(catid) }, 42, "a+b/c=");
        process.runUntilIdle();
    }
    void answer(const std::string& body)
    {
        // A failed ASSERT leaves just this helper; the calling test carries on.
        ASSERT_TRUE(fake.respondLatest(200, body));
        process.runUntilIdle();
    }
    size_t uploads() const
    {
        size_t count = 0;
        // Adds each comparison as 0 or 1.
        for (const auto& request : fake.requests())
            count += request.url.find("upload.php") != std::string::npos;
        return count;
    }
    // Looks at the requests of the whole test, so a negative check has to come before the test
    // sends a question.
    bool questionSent() const
    {
        for (const auto& request : fake.requests())
            if (request.url.find("ask.php") != std::string::npos)
                return true;
        return false;
    }
};

TEST_F(PostTieSenderTest, UploadsEachPhotoInTurnWithTheUserInTheQueryThenPostsTheQuestion)
{
    send(2, "3");
    ASSERT_EQ(fake.requests().size(), 1u) << "one upload at a time";
    const auto& first = fake.last();
    EXPECT_EQ(first.method, "POST");
    EXPECT_EQ(first.url, "http://127.0.0.1:8080/kavu/upload.php?type=image&userid=42&auth=a%2Bb%2Fc%3D");
    EXPECT_NE(first.body.find("name=\"file[]\""), std::string::npos);
    // A JPEG starts with the bytes FF D8 FF.
    EXPECT_NE(first.body.find("\xFF\xD8\xFF"), std::string::npos) << "the photo goes as a JPEG";
    answer(R"({"status":0})");
    ASSERT_EQ(fake.requests().size(), 2u);
    EXPECT_EQ(uploads(), 2u);
    // The status comes as a string here and as a number before; both forms of zero are accepted.
    answer(R"({"status":"0","msg":"ok"})");
    ASSERT_EQ(fake.requests().size(), 3u);
    const auto& question = fake.last();
    EXPECT_EQ(question.url, "http://127.0.0.1:8080/kavu/ask.php");
    EXPECT_EQ(question.field("m"), "question");
    EXPECT_EQ(question.field("question"), "路灯不亮");
    EXPECT_EQ(question.field("content"), "小区门口的路灯坏了");
    EXPECT_EQ(question.field("catid"), "3");
    // Successful uploads are silent; the screen hears nothing until the question is answered.
    EXPECT_TRUE(composer->lines.empty());
    answer(R"({"status":0,"msg":"提问成功","data":{"pid":7,"add_integral":2}})");
    // "ended" comes before the notice and "posted" last, so the busy state is over when the screen
    // reacts to the success.
    EXPECT_EQ(composer->lines, (std::vector<std::string> { "ended", "notice 提问成功", "posted" }));
}

// An absent category leaves the field out altogether rather than sending it empty.
TEST_F(PostTieSenderTest, PostsWithoutPhotosAtOnceAndLeavesCatidOutWithoutACategory)
{
    send(0);
    ASSERT_EQ(fake.requests().size(), 1u);
    EXPECT_EQ(uploads(), 0u);
    EXPECT_FALSE(fake.last().field("catid"));
    EXPECT_EQ(fake.last().field("question"), "路灯不亮");
}

// Each round accepts the first of three photos and rejects the second. Acceptance needs a status
// that is present and zero: null, a word, an array or a page of HTML all stop the chain.
TEST_F(PostTieSenderTest, ARejectedPhotoStopsTheChainBeforeTheNextPhotoAndTheQuestion)
{
    const char* rejections[] = {
        R"({"status":1,"msg":"too big"})",
        R"({"level":"need_login","error":"请先登录"})", // no status: not a success
        "<html>busy</html>",
        R"([0])",
        R"({"status":null})",
        R"({"status":"success"})",
    };
    for (const char* rejection : rejections) {
        composer->lines.clear();
        const size_t before = fake.requests().size();
        send(3);
        answer(R"({"status":0})");
        answer(rejection);
        // The difference counts this round alone, as the transport keeps the requests of earlier
        // rounds: two uploads and nothing after them.
        EXPECT_EQ(fake.requests().size() - before, 2u) << rejection << ": the third photo is never sent";
        EXPECT_FALSE(questionSent()) << rejection;
        // In the upload phase the notice comes before "ended", the reverse of the order after a
        // question's reply.
        EXPECT_EQ(composer->lines, (std::vector<std::string> { "notice 图片上传错误", "ended" })) << rejection;
    }
}

// An upload and a question that never got a reply have different wordings, and both give the
// notice first. The upload's failure must also keep the question from being sent.
TEST_F(PostTieSenderTest, ReportsEachTransportFailureWithItsOwnNotice)
{
    send(1);
    ASSERT_TRUE(fake.failLatest(-1001));
    process.runUntilIdle();
    EXPECT_EQ(composer->lines, (std::vector<std::string> { "notice 上传图片失败", "ended" }));
    EXPECT_FALSE(questionSent());

    composer->lines.clear();
    send(0);
    ASSERT_TRUE(fake.failLatest(-1009));
    process.runUntilIdle();
    EXPECT_EQ(composer->lines, (std::vector<std::string> { "notice 帖子发送失败", "ended" }));
}

// A readable reply leads to a notice with its msg, even if that is blank; the need_login reply has
// no msg, and its error text is not shown. A reply that is not a JSON object ends the attempt
// without a notice, and "posted" follows a zero status alone.
TEST_F(PostTieSenderTest, TakesTheQuestionOnlyWhenItsStatusIsThereAndZero)
{
    struct Case {
        const char* reply;
        std::vector<std::string> lines;
    };
    const Case cases[] = {
        { R"({"status":0,"msg":""})", { "ended", "notice ", "posted" } },
        { R"({"status":2,"msg":"问题不能为空"})", { "ended", "notice 问题不能为空" } },
        { R"({"level":"need_login","error":"请先登录"})", { "ended", "notice " } },
        { "not json", { "ended" } },
        { R"(["status",0])", { "ended" } },
    };
    for (const auto& c : cases) {
        composer->lines.clear();
        send(0);
        answer(c.reply);
        EXPECT_EQ(composer->lines, c.lines) << c.reply;
    }
}

// The first photo was accepted before the second failed, yet the retry sends it again: progress is
// not carried over between attempts.
TEST_F(PostTieSenderTest, ARetryUploadsEveryPhotoAgainFromTheFirst)
{
    send(2);
    answer(R"({"status":0})");
    ASSERT_TRUE(fake.failLatest(-1001));
    process.runUntilIdle();
    const size_t before = fake.requests().size();
    send(2);
    EXPECT_EQ(sender->uploadImgIndex(), 0);
    // One new request, because the second photo waits for the reply to the first.
    EXPECT_EQ(fake.requests().size() - before, 1u);
    EXPECT_NE(fake.last().url.find("upload.php"), std::string::npos);
}

}
