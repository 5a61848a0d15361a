/*
 * Takes a phone number and a password, posts them as a form, and turns the reply into the
 * logged-in state. The login button and the password field's return key both run
 * loginAccountMethods(), which checks the input and passes it to loginUser_passWord_thirdpart();
 * the reply ends in getdataDidFinished() or getdataDidFailed(). The password and account kind are
 * held in members from sending to reply. Success runs in a fixed order: store the user, tell the
 * opener, set up push, inform the account service, post the notification, pop. A login can also
 * run in the background, where failure goes to the delegate.
 */
#include "Account/LoginViewController.h"

#include "Account/AccountNotice.h"
#include "Account/AccountRules.h"
#include "Account/BackgroundTap.h"
#include "Account/ModifyPersonInfoViewController.h"
#include "Account/RegistrationViewController.h"
#include "Account/StoredLogin.h"
#include "Model/Entity/LoginUnit.h"
#include "Model/Request/ApiConfig.h"
#include "Model/Request/LoginHttp.h"
#include "Model/Request/LoginedController.h"
#include "Model/Request/RequestParams.h"
#include "Model/Util/SystemUtils.h"
#include "Shell/Base/AccountService.h"
#include "Shell/Base/AreaSettings.h"
#include "Views/CommonActivityView.h"
#include "platform/base/NotificationCenter.h"
#include "platform/base/Text.h"
#include "platform/base/UserDefaults.h"
#include "platform/net/HttpTransport.h"
#include "platform/services/PushClient.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageCache.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Screen.h"
#include "platform/ui/ScreenRegistry.h"
#include "platform/ui/TapGestureRecognizer.h"
#include "platform/ui/Touch.h"

namespace {

const ui::Color kAccent = ui::Color::fromRGB255(212, 44, 44);
const ui::Color kBorder = ui::Color::fromRGB255(204, 204, 204);
// Below the status strip and the title bar.
constexpr double kTop = 64;

std::shared_ptr<ui::TextField> field(ui::Rect frame, const char* placeholder)
{
    auto made = std::make_shared<ui::TextField>(frame);
    made->setPlaceholder(placeholder);
    made->setFont(ui::Font::systemFont(15));
    return made;
}

}

// Builds and wires the parts; the ones placed directly on the screen get their frames later, in
// viewWillAppear().
void LoginViewController::viewDidLoad()
{
    ParentController::viewDidLoad();
    view()->setBackgroundColor(ui::Color::whiteColor());
    showCommonNaiviTitleAction();
    const auto self = std::dynamic_pointer_cast<LoginViewController>(shared_from_this());

    backview = std::make_shared<ui::View>();
    backview->layer().setCornerRadius(5);
    backview->setClipsToBounds(true);
    backview->layer().setBorderWidth(1);
    backview->layer().setBorderColor(kBorder);
    // The fields and the line use the coordinates of the 300 by 100 box set in viewWillAppear():
    // the name takes y 0 to 50, the password 50 to 100, and the line starts at 50.
    loginNameTextFiled = field({ 12, 0, 280, 50 }, "请输入注册手机号");
    loginNameTextFiled->traits().keyboardType = ui::KeyboardType::NumberPad;
    loginNameTextFiled->traits().returnKeyType = ui::ReturnKeyType::Next;
    separtLineView = std::make_shared<ui::View>(ui::Rect(0, 50, 300, 1));
    separtLineView->setBackgroundColor(kBorder);
    passWordTextFiled = field({ 12, 50, 280, 50 }, "请输入密码");
    passWordTextFiled->traits().secureTextEntry = true;
    passWordTextFiled->traits().returnKeyType = ui::ReturnKeyType::Go;
    // The return keys reach textFieldShouldReturn() through this delegate; without it they would
    // neither move on nor log in.
    for (const auto& input : { loginNameTextFiled, passWordTextFiled })
        input->setDelegate(self);
    backview->addSubview(loginNameTextFiled);
    backview->addSubview(separtLineView);
    backview->addSubview(passWordTextFiled);

    loginBtn = std::make_shared<ui::Button>();
    loginBtn->setBackgroundColor(kAccent);
    loginBtn->layer().setCornerRadius(5);
    loginBtn->setTitle("登录");
    loginBtn->setTitleColor(ui::Color::whiteColor());
    loginBtn->setFont(ui::Font::boldSystemFont(17));
    // The screen owns the button, so its action holds the screen weakly; a strong capture would
    // form a cycle.
    loginBtn->addTarget(this, ui::ControlEvent::TouchUpInside, [weak = std::weak_ptr(self)] {
        if (auto screen = weak.lock())
            screen->loginAccountMethods();
    });

    registerBtn = std::make_shared<ui::Button>();
    registerBtn->setTitle("手机号注册");
    registerBtn->setTitleColor(kAccent);
    registerBtn->setFont(ui::Font::systemFont(17));
    registerBtn->layer().setCornerRadius(5);
    registerBtn->setClipsToBounds(true);
    registerBtn->layer().setBorderWidth(0.5);
    registerBtn->layer().setBorderColor(kAccent);
    registerBtn->addTarget(this, ui::ControlEvent::TouchUpInside, [weak = std::weak_ptr(self)] {
        if (auto screen = weak.lock())
            screen->registeAccountMethods();
    });

    passButton = std::make_shared<ui::Button>();
    passButton->setTitle("忘记密码");
    passButton->setTitleColor(ui::Color::fromRGB255(82, 82, 82));
    passButton->setFont(ui::Font::systemFont(14));
    passButton->addTarget(this, ui::ControlEvent::TouchUpInside, [weak = std::weak_ptr(self)] {
        if (auto screen = weak.lock())
            screen->forgetPassAction();
    });

    tipsLabel = std::make_shared<ui::Label>();
    tipsLabel->setTextColor(ui::Color::fromRGB255(201, 200, 205));
    tipsLabel->setFont(ui::Font::systemFont(13));
    tipsLabel->setText("用注册时的手机号登录");

    zhuLabel = std::make_shared<ui::Label>();
    zhuLabel->setFont(ui::Font::systemFont(13));
    zhuLabel->setTextColor(ui::Color::fromRGB255(130, 130, 130));
    zhuLabel->setText("注：");
    infoLabel = std::make_shared<ui::Label>();
    infoLabel->setFont(ui::Font::systemFont(13));
    infoLabel->setTextColor(ui::Color::fromRGB255(130, 130, 130));
    infoLabel->setNumberOfLines(0);
    infoLabel->setText("登录后可以收藏文章、发表评论和参加投票。\n没有账号的读者请先用手机号注册，注册时填写的资料可以在个人设置里修改。");

    for (const auto& part : std::vector<std::shared_ptr<ui::View>> { backview, loginBtn, registerBtn, tipsLabel, passButton, zhuLabel, infoLabel })
        view()->addSubview(part);

    BackgroundTap::install(self);
}

void LoginViewController::viewWillAppear(bool animated)
{
    ParentController::viewWillAppear(animated);
    titleLabel->setText("登录账号");
    if (statusView)
        statusView->setHidden(false);
    const double width = ui::Screen::main().bounds().width();
    // The fixed frames fit a screen 320 points wide: the box spans x 10 to 310, leaving 10 on each
    // side. Only infoLabel follows the real width, from x 40 to 10 short of the right edge.
    backview->setFrame({ 10, kTop + 15, 300, 100 });
    loginBtn->setFrame({ 9, kTop + 138, 302, 44 });
    registerBtn->setFrame({ 9, kTop + 198, 302, 44 });
    tipsLabel->setFrame({ 10, kTop + 258, 210, 30 });
    passButton->setFrame({ 230, kTop + 258, 80, 30 });
    infoLabel->setFrame({ 40, kTop + 295, width - 50, 108 });
    zhuLabel->setFrame({ 10, kTop + 295, 40, 20 });
}

void LoginViewController::loginAccountMethods()
{
    const std::string name = loginNameTextFiled ? loginNameTextFiled->text() : std::string();
    const std::string typed = passWordTextFiled ? passWordTextFiled->text() : std::string();
    // A notice is the text to show for input that may not be sent; without one the login goes
    // ahead.
    if (auto notice = AccountRules::loginNotice(name, typed)) {
        AccountNotice::show(*notice);
        return;
    }
    view()->endEditing(true);
    showActivityView(true);
    loginUser_passWord_thirdpart(name, typed, kPhoneAccount);
}

// Sends the login from its arguments and not from the text fields, so it does not need the form to
// be filled in. The third argument is ignored: thirdpart is set to kPhoneAccount whatever is
// passed.
void LoginViewController::loginUser_passWord_thirdpart(const std::string& name, const std::string& typed, int32_t)
{
    thirdpart = kPhoneAccount;
    password = typed;
    // Has to come before the request starts, so that cookies of an earlier session are not sent
    // along with the new login.
    clearLocalCookieBeforLogin();
    setLoginButtonBusy(true, "登录中");
    // The request object is made on the first login and used again afterwards. Its handlers are
    // therefore set once, while the address and the fields are set anew for each attempt.
    if (!httplogin) {
        httplogin = std::make_shared<LoginHttp>();
        httplogin->setReplyHandlers(std::static_pointer_cast<LoginViewController>(shared_from_this()),
            [](LoginViewController& screen, HttpBase&) { screen.getdataDidFinished(); },
            [](LoginViewController& screen, HttpBase& request) { screen.getdataDidFailed(request.errorMsg); });
    }
    httplogin->url = ApiConfig::operation("user.php", "login").str();
    auto fields = SystemUtils::deviceInfo();
    // An entry here replaces a device entry with the same key. The name and password are written
    // after both, so neither can be overwritten.
    for (auto& [key, value] : RequestParams::moreInfo())
        fields[key] = value;
    fields["username"] = name;
    fields["password"] = typed;
    httplogin->startAFAsynHttpFormData(fields);
}

void LoginViewController::clearLocalCookieBeforLogin()
{
    net::HttpTransport::shared().clearCookies();
}

void LoginViewController::saveLoginedUserLocal()
{
    // A list of one replaces whatever the array held. It shares the loginunit object, so the
    // second write at the end of getdataDidFinished() also stores changes made to the user in
    // between.
    loginArray = { loginunit };
    (void)resetLoginMeassge(loginArray);
    LoginedController::shareInstance().setLoginedState(true);
    LoginedController::shareInstance().setNoLongerAutoLogin(false);
}

bool LoginViewController::resetLoginMeassge(const std::vector<std::shared_ptr<LoginUnit>>& list)
{
    return StoredLogin::resetLoginMeassge(list);
}

void LoginViewController::getdataDidFinished()
{
    showActivityView(false);
    if (!httplogin || !httplogin->data)
        return;
    loginunit = httplogin->data;
    // Both values come from the members kept at sending and have to be set before
    // saveLoginedUserLocal(), or the stored user would lack them.
    loginunit->password = password;
    loginunit->thirdpart = thirdpart;
    // A changed avatar under the same address is fetched again.
    if (!loginunit->avatar.empty())
        ui::ImageCache::shared().removeImage(loginunit->avatar);
    // Comes before the opener is told, so an opener that reads the stored user in its reaction
    // finds the new one.
    saveLoginedUserLocal();
    // The screen may go with its opener's reaction; it finishes what it started.
    const auto keep = shared_from_this();
    // The opener is held weakly; if it has gone, the login still completes without it.
    if (auto opener = delegate.lock())
        opener->succesChangeAccount();

    auto& push = services::PushClient::shared();
    // The alias is the user id in decimal, so uid 1207 gives "1207". The tags come from the
    // selected city in the defaults and the group of the new user.
    push.setAlias(base::Text::format("%d", loginunit->uid));
    push.setTags(AccountRules::pushTags(
        base::UserDefaults::standard().string(AreaSettings::kSelectedCityKey), loginunit->groupid));
    AccountService::shared().didLogIn(loginunit);
    // Only the value 1 reloads the top forums here; any other leaves them as they are.
    if (loginunit->vip == 1)
        LoginedController::shareInstance().reloadTopForumsDataAfterVipLoginedOrLogOuted();
    (void)resetLoginMeassge(loginArray);
    // Posted after the store and the account service have the user, so observers that ask either
    // of them get the new reader.
    base::NotificationCenter::defaultCenter().post(kLoggedInNotification, std::make_shared<int>(1));
    // A login run without a navigation controller around it simply ends here.
    if (auto navigation = navigationController())
        navigation->popViewControllerAnimated(true);
}

// Frees the button, then reports to whoever can act: a visible screen shows the message, while a
// background login calls the delegate, which is told of the failure but not given the text.
void LoginViewController::getdataDidFailed(const std::string& errorMsg)
{
    showActivityView(false);
    setLoginButtonBusy(false, "点击登录");
    if (!isLoginInBackground) {
        AccountNotice::show(errorMsg);
        return;
    }
    // Nobody can try again on an unseen login: its caller decides what a failure means.
    const auto keep = shared_from_this();
    if (auto caller = delegate.lock())
        caller->faildChangeAccount();
}

// While busy the button takes no touches, so a second press cannot send the login again. A login
// started before the view was built has no button, and nothing happens.
void LoginViewController::setLoginButtonBusy(bool busy, const std::string& title)
{
    if (!loginBtn)
        return;
    loginBtn->setTitle(title);
    loginBtn->setUserInteractionEnabled(!busy);
}

// Does not close the keyboard; loginAccountMethods() does that itself before calling this. Without
// a loaded view there is nothing to cover.
void LoginViewController::showActivityView(bool show)
{
    if (!isViewLoaded())
        return;
    const auto screen = ui::Screen::main().bounds();
    ParentController::showActivityView(show, { 0, kTop, screen.width(), screen.height() - kTop });
}

void LoginViewController::registeAccountMethods()
{
    auto found = ui::ScreenRegistry::shared().loadViewController(RegistrationViewController::kLayoutName);
    // If the layout is not found or there is no navigation controller, the press has no effect.
    if (auto navigation = navigationController(); found && navigation)
        navigation->pushViewController(found.object, true);
}

void LoginViewController::forgetPassAction()
{
    auto editor = std::make_shared<ModifyPersonInfoViewController>();
    // Set before the push, so the editor has its mode when it comes on screen.
    editor->showType = 1;
    if (auto navigation = navigationController())
        navigation->pushViewController(editor, true);
}

void LoginViewController::backButtonClicked()
{
    if (auto navigation = navigationController())
        navigation->popViewControllerAnimated(true);
}

void LoginViewController::handleSingleTap()
{
    view()->endEditing(true);
}

bool LoginViewController::textFieldShouldReturn(ui::TextField& input)
{
    // Both fields share this delegate and are told apart by address: return in the name field
    // moves on to the password, and return in the password field logs in just as the button does,
    // input checks included.
    if (&input == loginNameTextFiled.get())
        passWordTextFiled->becomeFirstResponder();
    else if (&input == passWordTextFiled.get())
        loginAccountMethods();
    return true;
}

// Buttons keep working under the recogniser; a tap on a field starts editing it rather than
// closing the keyboard.
bool LoginViewController::gestureRecognizer_shouldReceiveTouch(ui::GestureRecognizer&, const ui::Touch& touch)
{
    return BackgroundTap::takesTouch(touch);
}
