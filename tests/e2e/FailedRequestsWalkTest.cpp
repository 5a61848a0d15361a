// The walks against a demo server whose connection fails a request a step sends: closed without
// an answer, reset, or redirected to another host. The screen shows its failure text as soon as
// the failure comes, and the step ends on it, reporting the text as its "error", within seconds
// rather than at the step limit; the walk stops there.

#include "DemoWalk.h"

#include <ostream>
#include <string>

namespace {

struct FailedRequest {
    const char* name; // the test's name
    const char* walk;
    const char* operation; // the demo server's switch key
    demo::DemoServer::Fault fault;
    const char* step; // the step that sends the request
    const char* error; // the screen's failure text
};

void PrintTo(const FailedRequest& failed, std::ostream* out)
{
    *out << failed.walk << " walk, " << failed.step;
}

// Real seconds the failing step may take in the debug tree with the sanitizers: its own taps and
// typing, and the failure, which the loopback connection reports at once.
constexpr double kPromptly = 8;

}

class FailedRequestsWalk : public DemoWalk, public ::testing::WithParamInterface<FailedRequest> { };

TEST_P(FailedRequestsWalk, TheStepEndsOnTheFailureItsScreenShows)
{
    const FailedRequest& failed = GetParam();
    server->setFault(failed.operation, failed.fault);
    auto run = walk(failed.walk);

    EXPECT_FALSE(run.passed);
    ASSERT_FALSE(run.steps.empty());
    const auto& last = run.steps.back();
    ASSERT_EQ(last.name, failed.step) << testing::PrintToString(run.shown);
    EXPECT_EQ(last.result, Walk::Step::Result::Failed) << last.shown;
    const auto error = last.facts.texts.find("error");
    ASSERT_NE(error, last.facts.texts.end()) << last.shown;
    EXPECT_EQ(error->second, failed.error) << last.shown;
    EXPECT_LT(last.seconds, kPromptly) << last.shown;
}

using Fault = demo::DemoServer::Fault;

INSTANTIATE_TEST_SUITE_P(Walks, FailedRequestsWalk,
    ::testing::Values(FailedRequest { "Login", "settings", "user.php?m=login", Fault::Refused, "subscriber login", "数据请求失败" },
        FailedRequest { "RegistrationCode", "account", "user.php?m=gencode", Fault::Reset, "registration code", "获取验证码失败" },
        FailedRequest { "Nickname", "settings", "user.php?m=profile&act=editnickname", Fault::Redirect, "nickname changed", "数据请求失败" },
        FailedRequest { "Upload", "composer", "upload.php", Fault::Reset, "question sent", "上传图片失败" },
        FailedRequest { "Question", "composer", "ask.php?m=question", Fault::Redirect, "question sent", "帖子发送失败" }),
    [](const ::testing::TestParamInfo<FailedRequest>& info) { return std::string(info.param.name); });
