/*
 * Checks how five parsers of short action replies judge a reply body, which text they leave on
 * failure and which fields they fill. Most tests skip the network: parse() hands a fixture body
 * straight to handleResult() and returns what the delegate and the parser then hold. makeParser()
 * presets an error text, so a test can tell an untouched text from a new one. The last test sends
 * a vote through the fake transport to cover the full path.
 */
#include "Model/Request/HttpChangeInfo.h"
#include "Model/Request/HttpRegistration.h"
#include "Model/Request/HttpSubmitComment.h"
#include "Model/Request/HttpSubmitRegistration.h"
#include "Model/Request/HttpVote.h"

#include "support/FakeTransport.h"
#include "support/RecordingDelegate.h"
#include "support/TestData.h"
#include "support/TestProcess.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

// A reply body from tests/data/request; "" names the empty body.
std::string reply(const std::string& name)
{
    return name.empty() ? std::string() : testsupport::fixtureText("request", name);
}

using testsupport::RecordingDelegate;

// A marker that no reply contains. Finding it in errorMsg after a reply means the parser did not
// write there.
constexpr const char* kEarlierText = "earlier text";

// A snapshot taken right after one reply. calls holds one entry per delegate call, true for
// finished and false for failed.
struct Outcome {
    std::vector<bool> calls;
    int32_t resultCode;
    std::string errorMsg;
};

// Hands `body` to the parser as a 2xx reply and records what its delegate heard.
Outcome parse(HttpBase& parser, const std::string& body)
{
    // Each reply gets a new delegate, so calls never mixes verdicts when a test reuses one parser
    // for several bodies. The local pointer keeps the delegate alive until its outcomes are read.
    auto delegate = std::make_shared<RecordingDelegate>();
    parser.delegate = delegate;
    // Called directly and not through the loop, so the verdict is already there when the next line
    // reads it.
    parser.handleResult(body);
    return { delegate->outcomes(), parser.resultCode, parser.errorMsg };
}

// The template lets the table below store factories for different parser classes under one
// function type, since a pointer to each class converts to one to HttpBase.
template<typename Parser>
std::shared_ptr<Parser> makeParser()
{
    auto parser = std::make_shared<Parser>();
    parser->errorMsg = kEarlierText;
    return parser;
}

}

TEST(ActionReplies, EachParserAppliesItsOwnSuccessRuleAndFailureText)
{
    using Make = std::function<std::shared_ptr<HttpBase>()>;
    const Make comment = makeParser<HttpSubmitComment>;
    const Make vote = makeParser<HttpVote>;
    const Make code = makeParser<HttpRegistration>;
    const Make registration = makeParser<HttpSubmitRegistration>;
    const Make nickname = makeParser<HttpChangeInfo>;

    // Each row pairs a parser with a body, and the same bodies recur across parsers to show where
    // the rules part. comment_success.json passes for a comment but fails for a vote, and
    // nickname_success_inside.json passes only for a nickname. The code and registration parsers
    // accept the refused replies too, so there success means a readable reply and the server's
    // verdict must be read from registrationUnit. Failure texts differ as well: for wrong kinds a
    // comment ends with an empty text, a vote with the general one.
    struct Case {
        const char* parser;
        Make make;
        const char* fixture;
        bool succeeds;
        const char* errorMsg; // after the reply
    } cases[] = {
        { "comment", comment, "comment_success.json", true, kEarlierText },
        { "comment", comment, "comment_refused.json", false, "您的评论太频繁，请稍后再试" },
        { "comment", comment, "nickname_success_inside.json", false, "昵称审核中" },
        { "comment", comment, "no_status.json", false, "参数错误" },
        { "comment", comment, "wrong_kinds.json", false, "" },
        { "comment", comment, "not_json.html", false, "数据请求失败" },
        { "comment", comment, "array.json", false, "数据请求失败" },
        { "comment", comment, "", false, "数据请求失败" },

        { "vote", vote, "vote_success.json", true, kEarlierText },
        { "vote", vote, "vote_repeated.json", false, "您已经投过票了" },
        { "vote", vote, "comment_success.json", false, "评论成功" },
        { "vote", vote, "nickname_success_inside.json", false, "昵称审核中" },
        { "vote", vote, "no_status.json", false, "参数错误" },
        { "vote", vote, "numbers_as_texts.json", true, kEarlierText },
        { "vote", vote, "not_json.html", false, "数据请求失败" },
        { "vote", vote, "vote_refused_without_text.json", false, "数据请求失败" },
        { "vote", vote, "wrong_kinds.json", false, "数据请求失败" },

        { "code", code, "code_sent.json", true, kEarlierText },
        { "code", code, "code_refused.json", true, kEarlierText },
        { "code", code, "wrong_kinds.json", true, kEarlierText },
        { "code", code, "not_json.html", false, "获取验证码失败" },
        { "code", code, "array.json", false, "获取验证码失败" },

        { "registration", registration, "register_success.json", true, kEarlierText },
        { "registration", registration, "register_refused.json", true, kEarlierText },
        { "registration", registration, "no_status.json", true, kEarlierText },
        { "registration", registration, "not_json.html", false, kEarlierText },
        { "registration", registration, "", false, kEarlierText },

        { "nickname", nickname, "nickname_success.json", true, kEarlierText },
        { "nickname", nickname, "nickname_success_inside.json", true, kEarlierText },
        { "nickname", nickname, "comment_refused.json", false, "您的评论太频繁，请稍后再试" },
        { "nickname", nickname, "no_status.json", false, "参数错误" },
        { "nickname", nickname, "wrong_kinds.json", false, "" },
        { "nickname", nickname, "not_json.html", false, "数据请求失败" },
    };
    for (const auto& c : cases) {
        // An empty fixture name stands for the empty body; testing its first character picks a
        // readable label for it.
        SCOPED_TRACE(std::string(c.parser) + " with " + (*c.fixture ? c.fixture : "an empty body"));
        // A new parser per row keeps fields and texts of one row out of the next.
        auto parser = c.make();
        auto outcome = parse(*parser, reply(c.fixture));
        // Comparing with a one-element list also proves that the delegate was called exactly once.
        EXPECT_EQ(outcome.calls, std::vector<bool> { c.succeeds });
        EXPECT_EQ(outcome.resultCode, c.succeeds ? 0 : -1);
        // On success the expected text is the preset one: a parser does not clear errorMsg, so
        // callers must go by the verdict and not by an empty text.
        EXPECT_EQ(outcome.errorMsg, c.errorMsg);
    }
}

TEST(ActionReplies, ACommentReplyFillsItsFieldsBeforeTheVerdict)
{
    // One parser takes all the replies of this test in turn, so a field that a reply fails to
    // overwrite would show its earlier value.
    auto parser = makeParser<HttpSubmitComment>();
    parse(*parser, reply("comment_success.json"));
    EXPECT_EQ(parser->status, "success");
    EXPECT_EQ(parser->msg, "评论成功");
    EXPECT_EQ(parser->msgcode, "comment_success");
    EXPECT_EQ(parser->add_integral, 5);
    EXPECT_EQ(parser->comment_data_id, "8812");

    // A refusal still carries every key.
    parse(*parser, reply("comment_refused.json"));
    EXPECT_EQ(parser->status, "error");
    EXPECT_EQ(parser->msgcode, "comment_too_fast");
    // The id of a refused comment is the text "0" and not an empty one, so a test for emptiness
    // does not detect a refusal.
    EXPECT_EQ(parser->comment_data_id, "0");
    EXPECT_EQ(parser->add_integral, 0);

    // Numbers stand in for texts and numeric texts for numbers.
    parse(*parser, reply("numbers_as_texts.json"));
    EXPECT_EQ(parser->msg, "404");
    EXPECT_EQ(parser->add_integral, 12);
    EXPECT_EQ(parser->comment_data_id, "8812");

    // Values of the wrong kind clear the fields of the previous reply.
    parse(*parser, reply("wrong_kinds.json"));
    EXPECT_EQ(parser->status, "");
    EXPECT_EQ(parser->msg, "");
    EXPECT_EQ(parser->msgcode, "");
    EXPECT_EQ(parser->add_integral, 0);
    EXPECT_EQ(parser->comment_data_id, "");

    // An unreadable reply leaves them alone.
    parse(*parser, reply("comment_success.json"));
    // The good reply comes first to fill the fields again after the clearing above; otherwise
    // there would be nothing for the unreadable one to leave alone.
    parse(*parser, reply("not_json.html"));
    EXPECT_EQ(parser->comment_data_id, "8812");
}

TEST(ActionReplies, RegistrationRepliesCarryTheServersVerdictToTheScreen)
{
    auto code = makeParser<HttpRegistration>();
    parse(*code, reply("code_refused.json"));
    ASSERT_NE(code->registrationUnit, nullptr);
    // Holding the first record, as a screen would, also keeps its memory in use, so the next
    // record cannot get the same address and the comparison of pointers below is meaningful.
    auto refused = code->registrationUnit;
    EXPECT_EQ(refused->status, "error");
    EXPECT_EQ(refused->msg, "该手机号已注册");
    EXPECT_EQ(refused->msgcode, "telnum_exists");

    parse(*code, reply("wrong_kinds.json"));
    ASSERT_NE(code->registrationUnit, refused); // a new record per reply
    // Wrong kinds still produce a record, only with empty texts, so a reader of registrationUnit
    // gets blanks and not a null pointer.
    EXPECT_EQ(code->registrationUnit->status, "");
    EXPECT_EQ(code->registrationUnit->msg, "");
    EXPECT_EQ(refused->status, "error"); // the screen's copy is untouched

    auto account = makeParser<HttpSubmitRegistration>();
    parse(*account, reply("register_success.json"));
    ASSERT_NE(account->registrationUnit, nullptr);
    EXPECT_EQ(account->registrationUnit->status, "success");
    EXPECT_EQ(account->registrationUnit->msg, "注册成功");
    EXPECT_EQ(account->registrationUnit->msgcode, "reg_success");
    EXPECT_EQ(account->add_integral, 20);

    auto kept = account->registrationUnit;
    parse(*account, reply("not_json.html"));
    // Pointer equality is meant: an unreadable reply creates no record, and the one from the
    // earlier success stays in place.
    EXPECT_EQ(account->registrationUnit, kept);
}

TEST(ActionReplies, ANicknameReplyKeepsItsMessageEitherWay)
{
    auto parser = makeParser<HttpChangeInfo>();
    parse(*parser, reply("nickname_success.json"));
    EXPECT_EQ(parser->message, "修改成功");
    // This reply is a failure, yet message takes its text just as it does after a success.
    parse(*parser, reply("no_status.json"));
    EXPECT_EQ(parser->message, "参数错误");
}

TEST(ActionReplies, AVoteArrivesThroughTheTransport)
{
    testsupport::TestProcess process;
    testsupport::FakeTransport& fake = process.transport();
    auto delegate = std::make_shared<RecordingDelegate>();
    auto vote = std::make_shared<HttpVote>();
    vote->delegate = delegate;
    vote->url = "http://api.test/kavu/news.php?m=vote&act=save";
    // The voteid and opid go into the form while the address keeps its own query. The comma in
    // opid must reach the field unchanged.
    vote->startAFAsynHttpFormData({ { "voteid", "31" }, { "opid", "2,5" } });

    EXPECT_EQ(fake.last().field("opid"), "2,5");
    fake.respond(200, reply("vote_repeated.json"));
    // The answer is only queued by respond(); the parser and the delegate run when the loop does.
    process.runUntilIdle();
    EXPECT_EQ(delegate->outcomes(), std::vector<bool> { false });
    EXPECT_EQ(vote->errorMsg, "您已经投过票了");
}
