/*
 * Follows a reader through password recovery and password change: the code screen, the password
 * screen, and the place the reader returns to. The fake transport holds each request until the
 * test answers it, so a reply must come after the tap that sends the request, and runUntilIdle()
 * then delivers it. The requests gencode, chkcode and editpass are told apart by their "act"
 * field. The road handed from screen to screen decides the ending: Change goes on to store the
 * reader and log in again, while Find leaves the stored reader untouched.
 */
#include "Account/InputCodeViewController.h"

#include "AccountFixture.h"
#include "Account/LoginViewController.h"
#include "Account/ModifyPersonInfoViewController.h"
#include "Account/NewPasswordViewController.h"
#include "Account/PasswordRelogin.h"
#include "Account/PersonalSettingsViewController.h"
#include "Model/Entity/ActiveUser.h"
#include "Model/Request/LoginedController.h"
#include "Shell/App/MainStoryboard.h"
#include "Views/CommonActivityView.h"
#include "platform/base/ProcessContext.h"
#include "platform/base/UserDefaults.h"
#include "platform/net/HttpTransport.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/TextField.h"
#include "support/AccountServiceTestApi.h"

#include <gtest/gtest.h>

namespace {

using namespace accounttest;

constexpr const char* kSent = R"({"status":"success","msg":"验证码已发送"})";
constexpr const char* kAccepted = R"({"status":"success","msg":"验证通过"})";
constexpr const char* kPasswordSet = R"({"status":"success","msg":"密码已重新设置"})";

struct Recovery : AccountFixture {
    Recovery() { MainStoryboard::registerScenes(); }

    // Phone and road are set before the push, because the screen asks for a code as it opens and
    // sends the phone with that request. The request is still unanswered on return.
    std::shared_ptr<InputCodeViewController> openCode(const std::string& phone = "13900000005")
    {
        auto screen = std::make_shared<InputCodeViewController>();
        screen->phone = phone;
        screen->road.opener = home;
        push(screen);
        return screen;
    }
    void typeAndTapNext(InputCodeViewController& screen, const std::string& code)
    {
        screen.editeTextField->setText(code);
        tap(*screen.rightItemButton);
    }
    // The code screen after the code was sent and accepted: the password screen on top.
    std::shared_ptr<NewPasswordViewController> passwordScreen(InputCodeViewController& screen)
    {
        // Answers two requests in a fixed order: the code request made on opening, then the check
        // made by the tap. The caller must therefore not have answered the first one already.
        transport.respondLatest(200, kSent);
        process.runUntilIdle();
        typeAndTapNext(screen, "123456");
        transport.respondLatest(200, kAccepted);
        process.runUntilIdle();
        settle();
        // Null when some other screen is on top, so callers assert the result before using it.
        return std::dynamic_pointer_cast<NewPasswordViewController>(top());
    }
    void typeAndTapDone(NewPasswordViewController& screen, const std::string& password)
    {
        screen.editField->setText(password);
        tap(*screen.rightItemButton);
    }
    // The settings lose the stored list while the model keeps its copy, so that only a write of
    // the stored users brings the key back; then a new password is set.
    void setPasswordOnEmptiedSettings(NewPasswordViewController& next)
    {
        base::UserDefaults::standard().remove(ActiveUser::kStoredUsersKey);
        typeAndTapDone(next, "newpass1");
        transport.respondLatest(200, kPasswordSet);
        process.runUntilIdle();
        settle();
    }
    // A reader logged in with the old password changes it to "newpass1"; the server accepts.
    void changeStoredReadersPassword()
    {
        auto reader = storedUser(2);
        reader->phone = "13900000002";
        // A failed ASSERT leaves just this helper and not the calling test, which would then run
        // on.
        ASSERT_TRUE(LoginHttp::resetActiveUser({ reader }));
        // No phone is set on this screen; the login that follows takes its number from the stored
        // reader.
        auto code = std::make_shared<InputCodeViewController>();
        code->road = { RecoveryRoad::Kind::Change, home };
        push(code);
        auto next = passwordScreen(*code);
        ASSERT_TRUE(next);
        typeAndTapDone(*next, "newpass1");
        transport.respondLatest(200, kPasswordSet);
        // Accepting the new password triggers a login request, which is left pending here so that
        // each caller can choose how it ends.
        process.runUntilIdle();
    }
    size_t sent(const std::string& act) const
    {
        size_t count = 0;
        // Counts over the whole test, since the recorded requests are not cleared between steps.
        // Tests that send repeatedly compare with an earlier count.
        for (const auto& request : transport.requests())
            count += request.field("act") == act;
        return count;
    }
};

}

TEST_F(Recovery, SendsTheCodeOnceOnOpeningAndCountsDownFrom120)
{
    auto screen = openCode();
    ASSERT_EQ(transport.requests().size(), 1u);
    const auto& request = transport.last();
    EXPECT_NE(request.url.find("/kavu/user.php"), std::string::npos);
    EXPECT_EQ(request.field("m"), "getpass");
    EXPECT_EQ(request.field("act"), "gencode");
    EXPECT_EQ(request.field("telnum"), "13900000005");
    // The overlay is up for as long as the request is pending.
    EXPECT_TRUE(screen->activeView);

    transport.respond(200, kSent);
    process.runUntilIdle();
    EXPECT_FALSE(screen->activeView);
    EXPECT_TRUE(screen->errLabel->isHidden());
    auto& button = *screen->codeButton;
    // The count reads 120 as soon as the reply arrives, before a second has passed.
    EXPECT_EQ(button.currentTitle(), "120");
    EXPECT_FALSE(button.isEnabled());
    std::vector<std::string> titles;
    for (int second = 1; second <= 120; ++second) {
        process.advance(1.0);
        titles.push_back(button.currentTitle());
    }
    // Index 0 is the title after 1 second, so index 118 is the one after 119 seconds, and the
    // last, at 120 seconds, offers the code again.
    EXPECT_EQ(titles.front(), "119");
    EXPECT_EQ(titles[118], "1");
    EXPECT_EQ(titles.back(), "获取验证码");
    EXPECT_TRUE(button.isEnabled());
    EXPECT_EQ(sent("gencode"), 1u);
}

TEST_F(Recovery, AFailedCodeRequestFreesTheButtonAndDismissesTheOverlay)
{
    auto screen = openCode();
    // -1009 is the error for being offline.
    transport.fail(-1009);
    process.runUntilIdle();
    EXPECT_FALSE(screen->activeView);
    EXPECT_FALSE(screen->errLabel->isHidden());
    // The label on the screen and the passing notice carry different texts for the same failure.
    EXPECT_EQ(screen->errLabel->text(), "短信码获取失败，请重新获取");
    EXPECT_TRUE(screen->codeButton->isEnabled());
    EXPECT_EQ(notice(), "获取短信码失败");

    // The overlay has faded out: the button takes the tap.
    settle();
    tap(*screen->codeButton);
    EXPECT_EQ(sent("gencode"), 2u);
    transport.respondLatest(200, R"({"status":"error","msg":"这个手机号还没有注册"})");
    process.runUntilIdle();
    EXPECT_EQ(notice(), "这个手机号还没有注册");
    // A refusal must not start the count, or the reader would wait 120 seconds for a code that was
    // never sent.
    EXPECT_FALSE(screen->countdown.isRunning());
}

TEST_F(Recovery, OffScreenTheCountdownResetsAndNothingIsSentOnReturn)
{
    auto screen = openCode();
    transport.respond(200, kSent);
    process.runUntilIdle();
    process.advance(5.0);
    // 120 - 5 = 115.
    EXPECT_EQ(screen->codeButton->currentTitle(), "115");

    // Covering the screen with another one is enough to stop the count; the code screen itself
    // stays on the stack.
    push(std::make_shared<ParentController>());
    settle();
    EXPECT_FALSE(screen->countdown.isRunning());
    EXPECT_EQ(screen->codeButton->currentTitle(), "获取验证码");
    EXPECT_TRUE(screen->codeButton->isEnabled());
    navigation->popViewControllerAnimated(false);
    // Time passes after the return so that a timer still alive would show itself by changing the
    // title.
    process.advance(10.0);
    EXPECT_EQ(screen->codeButton->currentTitle(), "获取验证码");
    // Still just the request made on first opening: coming back does not ask for another code.
    EXPECT_EQ(transport.requests().size(), 1u);
}

TEST_F(Recovery, NextChecksTheFieldTheNetworkAndOneCheckAtATime)
{
    auto screen = openCode();
    transport.respond(200, kSent);
    process.runUntilIdle();

    typeAndTapNext(*screen, "");
    EXPECT_EQ(notice(), "请输入验证码");
    process.context().setReachable(false);
    typeAndTapNext(*screen, "123456");
    EXPECT_EQ(notice(), "连接失败，请检查网络");
    // Neither the empty field nor the missing network let a check go out.
    EXPECT_EQ(sent("chkcode"), 0u);

    process.context().setReachable(true);
    typeAndTapNext(*screen, "123456");
    // The overlay lies below the title bar: a second tap reaches the button and is ignored.
    tap(*screen->rightItemButton);
    ASSERT_EQ(sent("chkcode"), 1u);
    EXPECT_EQ(transport.last().field("code"), "123456");
    EXPECT_EQ(transport.last().field("telnum"), "13900000005");

    // A reply that is no JSON object frees the button.
    transport.respondLatest(200, "<html>busy</html>");
    process.runUntilIdle();
    // If the flag stayed set after an unreadable reply, each later tap on the button would be
    // ignored. The next tap shows that it was cleared.
    EXPECT_FALSE(screen->isRequestLoading);
    EXPECT_FALSE(screen->activeView);
    typeAndTapNext(*screen, "123456");
    EXPECT_EQ(sent("chkcode"), 2u);
    // -1001 is a timeout. It gets a fixed text, whereas a refusal by the server below shows the
    // server's own msg.
    transport.failLatest(-1001);
    process.runUntilIdle();
    EXPECT_EQ(notice(), "短信码检验发生错误");
    typeAndTapNext(*screen, "654321");
    transport.respondLatest(200, R"({"status":"error","msg":"验证码错误"})");
    process.runUntilIdle();
    EXPECT_EQ(notice(), "验证码错误");
    EXPECT_EQ(top(), screen);
}

TEST_F(Recovery, AnAcceptedCodeOpensThePasswordScreenOnTheSameRoad)
{
    auto screen = openCode();
    // Changed after the screen has opened, which works because the road is handed on only when the
    // code is accepted.
    screen->road.kind = RecoveryRoad::Kind::Change;
    auto next = passwordScreen(*screen);
    ASSERT_TRUE(next);
    EXPECT_EQ(next->phone, "13900000005");
    EXPECT_EQ(next->code, "123456");
    EXPECT_EQ(next->road.kind, RecoveryRoad::Kind::Change);
    // The road holds its opener weakly, so it has to be locked before comparing and does not keep
    // that screen alive.
    EXPECT_EQ(next->road.opener.lock(), home);
    EXPECT_EQ(next->titleLabel->text(), "修改密码");
    EXPECT_EQ(next->rightLabel->text(), "完成");
}

TEST_F(Recovery, APasswordMustHoldSixToSixteenCharacters)
{
    auto next = passwordScreen(*openCode());
    ASSERT_TRUE(next);
    struct Case {
        std::string password;
        std::string notice; // "" when it is sent
    };
    // The cases sit on both sides of each limit: 5 and 6 characters, then 16 and 17.
    const Case cases[] = {
        { "", "新密码不能为空" },
        { "12345", "新密码应为6~16位" },
        { "123456", "" },
        { "1234567890abcdef", "" },
        { "1234567890abcdefg", "新密码应为6~16位" },
        // Characters, not bytes: six Chinese characters are 18 bytes.
        { "岱川日报读者", "" },
    };
    for (const auto& c : cases) {
        // Taken afresh for each case, because the accepted passwords before it have already added
        // to the count.
        const size_t before = sent("editpass");
        typeAndTapDone(*next, c.password);
        if (c.notice.empty()) {
            EXPECT_EQ(sent("editpass"), before + 1) << c.password;
            EXPECT_EQ(transport.last().field("password"), c.password);
            // A refusal ends the request but keeps the password screen, so the next case can use
            // the same one. A success would leave the screen.
            transport.respondLatest(200, R"({"status":"error","msg":"验证码已过期"})");
            process.runUntilIdle();
        } else {
            EXPECT_EQ(notice(), c.notice) << c.password;
            EXPECT_EQ(sent("editpass"), before) << c.password;
        }
    }
    EXPECT_EQ(top(), next);
}

TEST_F(Recovery, AnEmptyPasswordIsReportedEvenWhileOneIsSent)
{
    auto next = passwordScreen(*openCode());
    ASSERT_TRUE(next);
    typeAndTapDone(*next, "secret99");
    next->editField->setText("");
    // The field is checked before the pending request is, so the empty text is reported although
    // "secret99" is still on its way. The handler is called directly here, without a tap.
    next->rightbuttonClicked();
    EXPECT_EQ(notice(), "新密码不能为空");
    next->editField->setText("secret98");
    next->rightbuttonClicked();
    // "secret98" is valid but is dropped without being queued while the first request is pending.
    EXPECT_EQ(sent("editpass"), 1u);
    const auto& request = transport.last();
    EXPECT_EQ(request.field("code"), "123456");
    EXPECT_EQ(request.field("telnum"), "13900000005");

    transport.failLatest(-1009);
    process.runUntilIdle();
    EXPECT_EQ(notice(), "新密码设置失败，请重试");
    // The failure clears the flag, so the reader can try again.
    EXPECT_FALSE(next->isRequestLoading);
}

// The settings' password row: the change road goes back to the settings and keeps the stored
// list in place with the reader last.
TEST_F(Recovery, TheChangeRoadStoresTheReaderAndGoesBackToTheSettings)
{
    auto reader = storedUser(2);
    reader->phone = "13900000002";
    // The reader whose password changes is last in the list, the place of the active user.
    ASSERT_TRUE(LoginHttp::resetActiveUser({ storedUser(1), reader }));
    auto settings = std::make_shared<PersonalSettingsViewController>();
    push(settings);
    // Section 1, row 2 is the password row.
    settings->tableView_didSelectRowAtIndexPath(*settings->contentTableView, { 1, 2 });
    settle();
    auto code = std::dynamic_pointer_cast<InputCodeViewController>(top());
    ASSERT_TRUE(code);
    EXPECT_EQ(code->phone, "13900000002");
    EXPECT_EQ(code->road.kind, RecoveryRoad::Kind::Change);

    auto next = passwordScreen(*code);
    ASSERT_TRUE(next);
    setPasswordOnEmptiedSettings(*next);
    EXPECT_EQ(notice(), "密码已重新设置");
    EXPECT_EQ(top(), settings);
    // Home and the settings: the code and password screens have both left the stack.
    EXPECT_EQ(depth(), 2u);
    // The key was removed just before the password was set, so data here proves that the change
    // road wrote the list again.
    EXPECT_FALSE(base::UserDefaults::standard().data(ActiveUser::kStoredUsersKey).empty());
    EXPECT_EQ(storedIds(), (std::vector<int32_t> { 1, 2 }));
}

// The login screen's "忘记密码" while a reader still counts as logged in: the find road leaves
// the stored reader alone and goes back to the login screen.
TEST_F(Recovery, TheFindRoadGoesBackToTheLoginScreenWithoutTouchingTheStoredReader)
{
    // User 2 is the active one and has to survive the recovery of a different number.
    ASSERT_TRUE(LoginHttp::resetActiveUser({ storedUser(1), storedUser(2) }));
    ASSERT_TRUE(LoginedController::shareInstance().hasLogined());
    auto login = std::make_shared<LoginViewController>();
    push(login);
    tap(*login->passButton);
    settle();
    auto editor = std::dynamic_pointer_cast<ModifyPersonInfoViewController>(top());
    ASSERT_TRUE(editor);
    editor->editeTextField->setText("13900000007");
    tap(*editor->rightItemButton);
    settle();
    auto code = std::dynamic_pointer_cast<InputCodeViewController>(top());
    ASSERT_TRUE(code);
    EXPECT_EQ(code->phone, "13900000007");
    EXPECT_EQ(code->road.kind, RecoveryRoad::Kind::Find);
    // The code goes to the number typed in the editor, not to that of the stored reader.
    EXPECT_EQ(transport.last().field("telnum"), "13900000007");

    auto next = passwordScreen(*code);
    ASSERT_TRUE(next);
    setPasswordOnEmptiedSettings(*next);
    EXPECT_EQ(top(), login);
    // Home and the login screen are left; the editor, the code screen and the password screen are
    // gone.
    EXPECT_EQ(depth(), 2u);
    // Still empty after the removal, so the find road wrote no users.
    EXPECT_TRUE(base::UserDefaults::standard().data(ActiveUser::kStoredUsersKey).empty());
}

TEST_F(Recovery, ARefusedPasswordShowsItsTextAndStays)
{
    auto next = passwordScreen(*openCode());
    ASSERT_TRUE(next);
    typeAndTapDone(*next, "newpass1");
    transport.respondLatest(200, R"({"status":"error","msg":"验证码已过期"})");
    process.runUntilIdle();
    EXPECT_EQ(notice(), "验证码已过期");
    // The reader stays here and can correct the entry or go back for a new code.
    EXPECT_EQ(top(), next);
    EXPECT_FALSE(next->activeView);
}

// The server drops the auth of the old password: the reader is logged in again at once, unseen,
// and keeps the auth of the new login.
TEST_F(Recovery, AChangedPasswordLogsTheReaderInAgainWithIt)
{
    changeStoredReadersPassword();
    // The newest request is no longer editpass but a login, sent without any further tap.
    const auto& login = transport.last();
    EXPECT_NE(login.url.find("user.php?m=login"), std::string::npos);
    EXPECT_EQ(login.field("username"), "13900000002");
    EXPECT_EQ(login.field("password"), "newpass1");

    transport.respondLatest(200, R"({"Message":{"messageval":"login_succeed"},)"
                                 R"("variable":{"member_uid":"2","auth":"fresh","member_mobile":"13900000002"}})");
    process.runUntilIdle();
    auto reader = LoginHttp::getActiveUser();
    ASSERT_TRUE(reader);
    // The new auth must reach both the stored reader and the user held by the account service,
    // checked next. If one kept the old value, the two would disagree.
    EXPECT_EQ(reader->auth, "fresh");
    auto held = testsupport::AccountServiceTestApi(AccountService::shared()).heldUser();
    ASSERT_TRUE(held);
    EXPECT_EQ(held->auth, "fresh");
    EXPECT_TRUE(LoginedController::shareInstance().hasLogined());
    EXPECT_EQ(top(), home);
}

// A reader whose new login fails would look logged in while the server refuses every request
// with the stale auth: the reader is logged out and told why.
TEST_F(Recovery, AFailedLoginAfterAPasswordChangeLogsTheReaderOut)
{
    // Both endings must log the reader out: a server that refuses the login and one that never
    // answers. The helper stores the reader anew, so the second round starts logged in again.
    for (bool refused : { true, false }) {
        SCOPED_TRACE(refused ? "refused" : "no answer");
        changeStoredReadersPassword();
        if (refused)
            transport.respondLatest(200, kRefusedLogin);
        else
            transport.failLatest(-1001);
        process.runUntilIdle();
        EXPECT_FALSE(LoginHttp::getActiveUser());
        EXPECT_FALSE(LoginedController::shareInstance().hasLogined());
        // Automatic login is switched off as well, so the reader has to log in by hand.
        EXPECT_TRUE(LoginedController::shareInstance().noLongerAutoLogin());
        EXPECT_EQ(notice(), PasswordRelogin::kFailedText);
        // Waits until the notice has gone, so that the second round cannot read the first one's
        // text.
        settle(3);
    }
}
