/*
 * Checks the login screen from the typed texts to the stored user, both on screen and as an object
 * whose views are never loaded. A login sends one request, which the test answers through the fake
 * transport and runUntilIdle(). On success the user is stored first, the opener is told next, and
 * the push alias and the app's held user follow before the screen closes. The Opener copies the
 * shared state at the moment it is told, which makes that order visible to the tests. On failure
 * the earlier user stays stored and the form can be sent again.
 */
#include "Account/LoginViewController.h"

#include "AccountFixture.h"
#include "Model/Request/AppShell.h"
#include "Model/Request/LoginedController.h"
#include "Shell/LeftDrawerViewController.h"
#include "Views/CommonActivityView.h"
#include "platform/base/NotificationCenter.h"
#include "platform/base/UserDefaults.h"
#include "platform/gfx/Image.h"
#include "platform/services/PushClient.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageCache.h"
#include "platform/ui/Keyboard.h"
#include "platform/ui/Renderer.h"
#include "platform/ui/TextField.h"
#include "support/AccountServiceTestApi.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <set>

namespace {

using namespace accounttest;

// An opener that notes what it sees when the login screen tells it of a login.
struct Opener final : LoginViewControllerDelegate {
    int told = 0;
    // Empty when no user was stored at the time of the call, as opposed to a user with some other
    // uid.
    std::optional<int32_t> activeUid;
    std::optional<int32_t> appUid;
    std::optional<std::string> alias;
    bool screenStillShown = false;
    // Set by Login::open(). While it is unset, screenStillShown stays false.
    std::function<bool()> isShown;
    void succesChangeAccount() override
    {
        // Each call overwrites the values below, so they describe the latest call; the counter
        // alone covers all of them.
        ++told;
        auto active = LoginHttp::getActiveUser();
        activeUid = active ? std::optional(active->uid) : std::nullopt;
        auto held = testsupport::AccountServiceTestApi(AccountService::shared()).heldUser();
        appUid = held ? std::optional(held->uid) : std::nullopt;
        alias = services::PushClient::shared().alias();
        // The function is tested first, because calling an empty std::function throws.
        screenStillShown = isShown && isShown();
    }
};

// Counts the channel reloads a VIP login asks of the shell.
struct CountingShell final : AppShell {
    int synchronisations = 0;
    void synchroniseChannels(std::function<void(bool)>) override { ++synchronisations; }
    // Left uncounted: the tests look only at synchronisations.
    void reloadHomeChannels() override { }
};

// The screen is created but not pushed, and the opener is not attached. Each test does what it
// needs, so the case without an opener is simply one that never sets the delegate.
struct Login : AccountFixture {
    std::shared_ptr<LoginViewController> screen = std::make_shared<LoginViewController>();
    std::shared_ptr<Opener> opener = std::make_shared<Opener>();

    void open()
    {
        push(screen);
        opener->isShown = [this] { return top() == screen; };
    }
    void typeAndTap(const std::string& name, const std::string& password)
    {
        screen->loginNameTextFiled->setText(name);
        screen->passWordTextFiled->setText(password);
        // Sends the button's action directly instead of simulating a finger.
        screen->loginBtn->sendActions(ui::ControlEvent::TouchUpInside);
    }
};

TEST_F(Login, BothFieldsEmptyReportOnlyTheNumberAndSendNothing)
{
    open();
    typeAndTap("", "");
    // The number is checked before the password, and the first problem found ends the attempt with
    // a single notice.
    EXPECT_EQ(notice(), "注册手机号不能为空");
    EXPECT_EQ(transport.requests().size(), 0u);
    EXPECT_FALSE(screen->activeView);
}

TEST_F(Login, SendsTheTextsAsTypedWithTheOverlayAndABusyButton)
{
    open();
    // The leading space and the space inside the password must arrive unchanged; trimming would
    // alter what the reader typed.
    typeAndTap(" 13900000001", "pass word");
    ASSERT_EQ(transport.requests().size(), 1u);
    const auto& sent = transport.last();
    EXPECT_NE(sent.url.find("/kavu/user.php?m=login"), std::string::npos);
    EXPECT_EQ(sent.field("username"), " 13900000001");
    EXPECT_EQ(sent.field("password"), "pass word");
    EXPECT_TRUE(sent.field("sign"));
    // The field is absent for a login with number and password.
    EXPECT_FALSE(sent.field("thirdpart"));
    EXPECT_EQ(transport.clearCookiesCount(), 1);
    EXPECT_EQ(screen->loginBtn->currentTitle(), "登录中");
    EXPECT_FALSE(screen->loginBtn->isUserInteractionEnabled());
    ASSERT_TRUE(screen->activeView);
    // The overlay starts at 64, so the title bar stays uncovered and within reach during the
    // request.
    EXPECT_EQ(screen->activeView->frame(), ui::Rect(0, 64, window->bounds().width(), window->bounds().height() - 64));
}

TEST_F(Login, ASuccessStoresOneUserTellsTheOpenerBeforeThePushAndTheAppThenCloses)
{
    // Two users are stored beforehand, to show that a login replaces the whole list and does not
    // append to it.
    ASSERT_TRUE(LoginHttp::resetActiveUser({ storedUser(1), storedUser(2) }));
    // The app holds user 2 for now. The opener seeing 2 while the stored user is already 7 proves
    // that the app is updated after the opener is told.
    testsupport::AccountServiceTestApi(AccountService::shared()).setHeldUser(storedUser(2));
    base::UserDefaults::standard().set(LeftDrawerViewController::kSelectedCityKey, base::Value("济南"));
    // A picture cached under the address that the reply will carry; the login has to drop it so
    // that an outdated one is not shown.
    ui::ImageCache::shared().store("http://img/a.jpg", ui::Image::filled(ui::Color::blackColor(), { 2, 2 }));
    int notified = 0;
    auto observer = std::make_shared<int>();
    // Counts only notifications whose object is an int equal to 1, so one with a missing or
    // different object does not raise the count.
    base::NotificationCenter::defaultCenter().addObserver(observer, LoginViewController::kLoggedInNotification, nullptr,
        [&](const base::Notification& n) { notified += n.object && *std::static_pointer_cast<int>(n.object) == 1; });
    // Attached before the login is sent, since the opener is told while the reply is being
    // handled.
    screen->delegate = opener;
    open();
    typeAndTap("13900000009", "secret");
    transport.respond(200, loginReply(7, 10, 0, "http://img/a.jpg"));
    process.runUntilIdle();

    EXPECT_EQ(opener->told, 1);
    EXPECT_EQ(opener->activeUid, 7);
    EXPECT_EQ(opener->appUid, 2);
    // No push alias yet: it becomes "7" only after the opener has been told.
    EXPECT_EQ(opener->alias, std::nullopt);
    EXPECT_TRUE(opener->screenStillShown);

    EXPECT_EQ(storedIds(), std::vector<int32_t> { 7 });
    EXPECT_TRUE(LoginedController::shareInstance().hasLogined());
    EXPECT_FALSE(LoginedController::shareInstance().noLongerAutoLogin());
    auto held = testsupport::AccountServiceTestApi(AccountService::shared()).heldUser();
    ASSERT_TRUE(held);
    EXPECT_EQ(held->uid, 7);
    EXPECT_EQ(screen->loginunit->password, "secret");
    EXPECT_EQ(screen->loginunit->thirdpart, 19);
    EXPECT_EQ(services::PushClient::shared().alias(), "7");
    // The tag groupid_10 is built from the group 10 in the reply.
    EXPECT_EQ(services::PushClient::shared().tags(), (std::set<std::string> { "531", "groupid_10" }));
    EXPECT_FALSE(ui::ImageCache::shared().imageFromMemoryOrDisk("http://img/a.jpg"));
    EXPECT_EQ(notified, 1);
    // Closing is animated, so the stack is checked once the transition is over.
    settle();
    EXPECT_EQ(top(), home);
    EXPECT_FALSE(screen->activeView);
}

TEST_F(Login, OnlyAVipLoginReloadsTheChannels)
{
    auto shell = std::make_shared<CountingShell>();
    // Installed before the logins, so that their reload requests reach the counter.
    process.context().install<AppShell>(shell);
    for (int vip : { 0, 2, 1 }) {
        auto login = std::make_shared<LoginViewController>();
        login->loginUser_passWord_thirdpart("13900000009", "secret", 19);
        transport.respond(200, loginReply(7, 10, vip));
        process.runUntilIdle();
    }
    // The three logins share one counter, so a total of 1 means that exactly one of the values 0,
    // 2 and 1 caused a reload.
    EXPECT_EQ(shell->synchronisations, 1);
}

TEST_F(Login, WithoutAnOpenerALoginClosesTheScreenAndTellsNobody)
{
    open();
    typeAndTap("13900000009", "secret");
    transport.respond(200, loginReply(7));
    process.runUntilIdle();
    settle();
    EXPECT_EQ(top(), home);
    EXPECT_EQ(storedIds(), std::vector<int32_t> { 7 });
}

TEST_F(Login, AFailureKeepsTheScreenAndThePreviousUserAndIsSilentInTheBackground)
{
    for (bool background : { false, true }) {
        // Stored again in each round, so both start from user 3 and the check below can show that
        // a failed login leaves it in place.
        ASSERT_TRUE(LoginHttp::resetActiveUser({ storedUser(3) }));
        auto login = std::make_shared<LoginViewController>();
        login->isLoginInBackground = background;
        login->delegate = opener;
        push(login);
        login->loginNameTextFiled->setText("13900000009");
        login->passWordTextFiled->setText("wrong");
        login->loginBtn->sendActions(ui::ControlEvent::TouchUpInside);
        transport.respond(200, kRefusedLogin);
        process.runUntilIdle();
        // A background login keeps quiet about its failure, but the button and the overlay are
        // restored just the same.
        EXPECT_EQ(notice(), background ? "" : "用户名或密码错误") << background;
        EXPECT_EQ(login->loginBtn->currentTitle(), "点击登录");
        EXPECT_TRUE(login->loginBtn->isUserInteractionEnabled());
        EXPECT_FALSE(login->activeView);
        EXPECT_EQ(top(), login);
        EXPECT_EQ(storedIds(), std::vector<int32_t> { 3 });
        // The opener is shared by both rounds, so 0 covers the two failures together.
        EXPECT_EQ(opener->told, 0);
        navigation->popViewControllerAnimated(false);
        settle(3.0); // the notice goes
    }
}

// Every kind of transport failure shows its text as it arrives, and the form can be sent again.
TEST_F(Login, ATransportFailureShowsTheRequestLayersTextAtOnce)
{
    const struct {
        int code;
        const char* text;
    } failures[] = {
        { -1009, "抱歉，无法与服务端连接" }, // offline
        { -1001, "数据请求失败" }, // timed out
        { -1004, "数据请求失败" }, // cannot connect
        { -1005, "数据请求失败" }, // closed or reset without an answer
        { -1011, "数据请求失败" }, // a bad status, or a redirect elsewhere
    };
    open();
    for (const auto& failure : failures) {
        // The same screen is used throughout, so each pass after the first also proves that the
        // previous failure left the form usable.
        typeAndTap("13900000009", "secret");
        transport.fail(failure.code);
        process.runUntilIdle();
        EXPECT_EQ(notice(), failure.text) << failure.code;
        EXPECT_EQ(screen->loginBtn->currentTitle(), "点击登录") << failure.code;
        EXPECT_EQ(top(), screen);
        settle(3.0); // the notice goes
    }
}

TEST_F(Login, AnUnseenScreenStoresTellsAndShowsItsNoticesWithoutViews)
{
    auto unseen = std::make_shared<LoginViewController>();
    unseen->delegate = opener;
    unseen->loginUser_passWord_thirdpart("13900000009", "wrong", 19);
    transport.respond(200, kRefusedLogin);
    process.runUntilIdle();
    EXPECT_EQ(notice(), "用户名或密码错误");
    // A login without a visible screen must not touch its views, because that would load them.
    EXPECT_FALSE(unseen->isViewLoaded());

    unseen->loginUser_passWord_thirdpart("13900000009", "secret", 19);
    transport.respond(200, loginReply(8));
    process.runUntilIdle();
    // One call for two logins: the refused one told nobody.
    EXPECT_EQ(opener->told, 1);
    EXPECT_EQ(storedIds(), std::vector<int32_t> { 8 });
    EXPECT_FALSE(unseen->isViewLoaded());
    EXPECT_EQ(top(), home);
}

TEST_F(Login, ATapOnTheNumberShowsItsCaretAndTheNumberPadTypesIntoIt)
{
    open();
    const auto& field = screen->loginNameTextFiled;
    tap(*field);
    settle();
    ASSERT_TRUE(field->isEditing());
    EXPECT_EQ(ui::Keyboard::currentType(), ui::KeyboardType::NumberPad);
    // Converted from the field's coordinates to the window's, since the snapshot is taken of the
    // whole window.
    const ui::Rect caret = field->convertRectTo(field->caretRect(), nullptr);
    const ui::Rgba shown = ui::Renderer::snapshot(*window)->pixelAt(int(caret.midX()), int(caret.midY()));
    // Opaque blue is the caret's colour; finding it at the caret's centre shows that it is really
    // drawn, not merely placed.
    EXPECT_EQ(shown, (ui::Rgba { 0, 122, 255, 255 }));

    const ui::Rect pad = ui::Keyboard::frameIn(*window);
    for (const char* digit : { "1", "3", "9" }) {
        auto keys = ui::Keyboard::keys(pad.width(), ui::KeyboardType::NumberPad);
        auto key = std::ranges::find(keys, std::string(digit), &ui::Keyboard::Key::label);
        // Stops the test before the key is used, because dereferencing the end iterator is
        // undefined.
        ASSERT_NE(key, keys.end());
        // The keys' frames are relative to the pad, so the pad's origin is added to reach window
        // coordinates.
        touches.tap({ pad.minX() + key->frame.midX(), pad.minY() + key->frame.midY() });
    }
    EXPECT_EQ(field->text(), "139");
}

TEST_F(Login, ReturnMovesFromTheNumberToThePasswordAndThenLogsIn)
{
    open();
    screen->loginNameTextFiled->setText("13900000009");
    // The number field needs the focus first, so that the return key has something to move on
    // from.
    ASSERT_TRUE(screen->loginNameTextFiled->becomeFirstResponder());
    screen->loginNameTextFiled->pressReturn();
    EXPECT_TRUE(screen->passWordTextFiled->isEditing());
    screen->passWordTextFiled->setText("secret");
    screen->passWordTextFiled->pressReturn();
    // Exactly one request: the return in the number field only moved the focus, and the one in the
    // password field sent the login.
    EXPECT_EQ(transport.requests().size(), 1u);
}

}
