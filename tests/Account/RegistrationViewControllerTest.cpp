/*
 * Checks the registration form: asking for a code and its countdown, the checks on the fields, the
 * registration request and the login that follows it. The screen's inner views are reached through
 * a test API object built around it. Replies are given by hand, so a test decides when each
 * arrives and in what order. An accepted registration is followed by a second request, the login,
 * and the screen leaves for the root once that succeeds too.
 */
#include "Account/RegistrationViewController.h"

#include "AccountFixture.h"
#include "Model/Request/LoginedController.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/TableView.h"
#include "support/RegistrationViewControllerTestApi.h"

#include <gtest/gtest.h>

namespace {

using namespace accounttest;

constexpr const char* kCodeSent = R"({"status":"success","msgcode":"code_sent","msg":"验证码已发送"})";
constexpr const char* kRegistered = R"({"status":"success","msgcode":"register_succeed","msg":"注册成功","add_integral":10})";

struct GateOpener final : LoginViewControllerDelegate {
    // Counts calls, so the test can show that the gate's opener was told nothing.
    int told = 0;
    void succesChangeAccount() override { ++told; }
};

struct Register : AccountFixture {
    std::shared_ptr<RegistrationViewController> screen = std::make_shared<RegistrationViewController>();
    // Declared after screen because members are initialised in order of declaration and this one
    // needs the finished screen.
    testsupport::RegistrationViewControllerTestApi inside { *screen };

    void open()
    {
        push(screen);
        // The three rows are built as they come into view.
        inside.contentTableView()->layoutIfNeeded();
        process.runUntilIdle();
        // The fields live in the table's rows and exist once those are built, so fill must come
        // after open.
        ASSERT_TRUE(inside.phoneNumTextFiled() && inside.nameField() && inside.reGetVertificationButton());
    }
    void fill(const std::string& phone, const std::string& code, const std::string& password)
    {
        inside.phoneNumTextFiled()->setText(phone);
        inside.vertificationTextFiled()->setText(code);
        inside.passwordTextfiled()->setText(password);
    }
    std::string codeTitle() const { return inside.reGetVertificationButton()->title(); }
};

TEST_F(Register, TheCodeIsAskedOnlyForAnElevenCharacterNumber)
{
    open();
    // Lengths 0, 10 and 12 lie on both sides of the accepted 11. An empty number has its own
    // notice; the other two share one.
    const struct {
        const char* phone;
        const char* notice;
    } cases[] = { { "", "手机号不能为空！" }, { "1390000000", "手机号输入错误" }, { "139000000012", "手机号输入错误" } };
    for (const auto& c : cases) {
        inside.phoneNumTextFiled()->setText(c.phone);
        // Sends the button's action directly, so the test does not depend on where the row lies on
        // the screen.
        inside.reGetVertificationButton()->sendActions(ui::ControlEvent::TouchUpInside);
        EXPECT_EQ(notice(), c.notice) << c.phone;
    }
    EXPECT_EQ(transport.requests().size(), 0u);
    inside.phoneNumTextFiled()->setText("13900000052");
    inside.reGetVertificationButton()->sendActions(ui::ControlEvent::TouchUpInside);
    ASSERT_EQ(transport.requests().size(), 1u);
    EXPECT_NE(transport.last().url.find("/kavu/user.php?m=gencode"), std::string::npos);
    EXPECT_EQ(transport.last().field("telnum"), "13900000052");
    EXPECT_EQ(transport.last().field("sysid"), RegistrationViewController::deviceUDID());
}

TEST_F(Register, ACodeReplyCountsDownOnceEvenWhenTwoArrive)
{
    open();
    inside.phoneNumTextFiled()->setText("13900000052");
    inside.reGetVertificationButton()->sendActions(ui::ControlEvent::TouchUpInside);
    // Two presses before any reply leave two requests open, and each is answered below.
    inside.reGetVertificationButton()->sendActions(ui::ControlEvent::TouchUpInside);
    transport.respond(200, kCodeSent);
    process.runUntilIdle();
    EXPECT_EQ(notice(), "验证码已发送");
    // The reply starts the countdown but leaves the title alone; the first number appears with the
    // first tick, one second later.
    EXPECT_EQ(codeTitle(), "发送验证码");
    EXPECT_FALSE(inside.reGetVertificationButton()->isUserInteractionEnabled());
    process.advance(1.0);
    EXPECT_EQ(codeTitle(), "120");
    transport.respond(200, kCodeSent);
    process.runUntilIdle();
    process.advance(2.0);
    // Three seconds in, the titles have run 120, 119, 118. Had the second reply started the count
    // afresh, 119 would stand here.
    EXPECT_EQ(codeTitle(), "118");
    // That makes 121 seconds in all: the title is 120 at second 1 and would be 0 at second 121,
    // which is where the button comes back.
    process.advance(118.0);
    EXPECT_EQ(codeTitle(), "重新获取");
    EXPECT_TRUE(inside.reGetVertificationButton()->isUserInteractionEnabled());
    EXPECT_FALSE(inside.countdown().isRunning());
}

TEST_F(Register, ARefusedOrFailedCodeRequestLeavesTheButtonUsable)
{
    open();
    inside.phoneNumTextFiled()->setText("13900000001");
    inside.reGetVertificationButton()->sendActions(ui::ControlEvent::TouchUpInside);
    transport.respond(200, R"({"status":"error","msg":"这个手机号已经注册，请直接登录"})");
    process.runUntilIdle();
    EXPECT_EQ(notice(), "这个手机号已经注册，请直接登录");
    // Pressing again after the refusal opens a new request, which then fails in the transport.
    inside.reGetVertificationButton()->sendActions(ui::ControlEvent::TouchUpInside);
    transport.fail(-1001);
    process.runUntilIdle();
    // A failed transport brings no message from the server, so the screen shows a text of its own.
    EXPECT_EQ(notice(), "获取验证码失败");
    EXPECT_TRUE(inside.reGetVertificationButton()->isUserInteractionEnabled());
    EXPECT_FALSE(inside.countdown().isRunning());
}

TEST_F(Register, TheFormIsCheckedInOrderAndSentAsTypedWithAnAreaWithoutCounty)
{
    open();
    // Each row fills one more field and meets the next check: phone, then code, then password. In
    // the second row a password is present, yet the missing code is reported first.
    const struct {
        const char* phone;
        const char* code;
        const char* password;
        const char* notice;
    } refused[] = {
        { "", "", "", "手机号码不能为空！" },
        { "1390000000", "", "x", "验证码不能为空！" },
        { "1390000000", "123456", "", "登录密码不能为空！" },
    };
    for (const auto& c : refused) {
        fill(c.phone, c.code, c.password);
        screen->registerAction();
        EXPECT_EQ(notice(), c.notice) << c.phone << "/" << c.code;
    }
    EXPECT_EQ(transport.requests().size(), 0u);

    screen->chooseInfoBack_county("济南市", "");
    // An empty county is accepted; the two joining spaces stay at the end of the label.
    EXPECT_EQ(inside.areaLabel()->text(), "济南市  ");
    EXPECT_EQ(inside.areaLabel()->textColor(), ui::Color::blackColor());
    // A ten-digit number passes here; only the code request checks the length.
    fill("1390000000", "123456", "secret");
    inside.positionField()->setText("编辑");
    screen->registerAction();
    ASSERT_EQ(transport.requests().size(), 1u);
    const auto& sent = transport.last();
    EXPECT_NE(sent.url.find("/kavu/user.php?m=regmobile&act=chkcode"), std::string::npos);
    EXPECT_EQ(sent.field("telnum"), "1390000000");
    EXPECT_EQ(sent.field("code"), "123456");
    EXPECT_EQ(sent.field("password"), "secret");
    EXPECT_EQ(sent.field("newcity"), "济南市");
    EXPECT_EQ(sent.field("newcounty"), "");
    // A field left blank is still sent, as an empty string.
    EXPECT_EQ(sent.field("realname"), "");
    EXPECT_EQ(sent.field("job"), "编辑");
    // The overlay is up while the request is open; the tests below see it gone once a reply or a
    // failure is handled.
    EXPECT_TRUE(screen->activeView);
}

// Registration reached through the login gate: the new reader is logged in and lands on the
// root; the screen that opened the gate hears nothing.
TEST_F(Register, ARegistrationLogsInAndGoesToTheRootWithoutTellingTheGatesOpener)
{
    auto opener = std::make_shared<GateOpener>();
    auto gate = std::make_shared<LoginViewController>();
    gate->delegate = opener;
    // With the next pushes the stack is four deep: home, this plain screen, the gate and the
    // registration. Going back one or two screens would therefore not pass for reaching the root.
    push(std::make_shared<ParentController>());
    push(gate);
    open();
    fill("13900000052", "123456", "secret");
    screen->registerAction();
    transport.respond(200, kRegistered);
    process.runUntilIdle();
    EXPECT_FALSE(screen->activeView);
    // The accepted registration makes the screen create its own login controller, apart from the
    // gate, and that one sends the second request with the phone number as username.
    ASSERT_TRUE(inside.loginViewController());
    ASSERT_EQ(transport.requests().size(), 2u);
    EXPECT_EQ(transport.last().field("username"), "13900000052");
    EXPECT_EQ(transport.last().field("password"), "secret");
    transport.respond(200, loginReply(52));
    process.runUntilIdle();
    EXPECT_EQ(notice(), "注册成功");
    settle();
    EXPECT_EQ(depth(), 1u);
    EXPECT_EQ(top(), home);
    EXPECT_EQ(opener->told, 0);
    // The stored reader comes from the login reply for user 52, not from the registration reply,
    // which carries no user.
    EXPECT_EQ(storedIds(), std::vector<int32_t> { 52 });
    EXPECT_TRUE(LoginedController::shareInstance().hasLogined());
}

TEST_F(Register, AFailedLoginAfterRegistrationKeepsTheFilledScreen)
{
    open();
    fill("13900000052", "123456", "secret");
    screen->registerAction();
    transport.respond(200, kRegistered);
    process.runUntilIdle();
    // The registration went through and only the login is refused, so the notice is the login's,
    // nothing is stored and the typed number remains.
    transport.respond(200, kRefusedLogin);
    process.runUntilIdle();
    settle();
    EXPECT_EQ(notice(), "用户名或密码错误");
    EXPECT_EQ(top(), screen);
    EXPECT_EQ(inside.phoneNumTextFiled()->text(), "13900000052");
    EXPECT_TRUE(storedIds().empty());
}

TEST_F(Register, ARefusedOrFailedRegistrationKeepsTheScreen)
{
    open();
    fill("13900000052", "000000", "secret");
    screen->registerAction();
    transport.respond(200, R"({"status":"error","msg":"验证码错误"})");
    process.runUntilIdle();
    EXPECT_EQ(notice(), "验证码错误");
    // The login controller is made after an accepted registration, so a refusal leaves none.
    EXPECT_FALSE(inside.loginViewController());
    // The refusal cleared the pending state, so the same form can be sent again without being
    // filled anew.
    screen->registerAction();
    transport.fail(-1009);
    process.runUntilIdle();
    EXPECT_EQ(notice(), "注册失败");
    EXPECT_FALSE(screen->activeView);
    EXPECT_EQ(top(), screen);
}

}
