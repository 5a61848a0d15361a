/*
 * Takes a new password, checks it locally, sends it with the phone number and the accepted code,
 * and returns to the screen that began the recovery. rightbuttonClicked starts the request, and
 * replied handles its answer. Only the change road passes through storeChangedPassword, which
 * updates the stored user before starting the new login. `phone`, `code` and `road` must be filled
 * in before the button is pressed, as the request and its follow-up are built from them.
 */
#include "Account/NewPasswordViewController.h"

#include "Account/AccountNotice.h"
#include "Account/AccountRules.h"
#include "Account/PasswordRelogin.h"
#include "Account/StackReturn.h"
#include "Account/StoredLogin.h"
#include "Model/Entity/LoginUnit.h"
#include "Model/Request/LoginHttp.h"
#include "Shell/Base/AccountService.h"
#include "platform/base/Json.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Screen.h"
#include "platform/ui/TextField.h"

using base::Json;

namespace {

constexpr double kTop = 64;

}

// What the layout file holds: the box, its field and the text under it; the screen places them
// when it appears.
void NewPasswordViewController::viewDidLoad()
{
    ParentController::viewDidLoad();
    view()->setBackgroundColor(ui::Color::fromRGB255(238, 238, 238));
    bgView = std::make_shared<ui::View>();
    bgView->setBackgroundColor(ui::Color::whiteColor());
    editField = std::make_shared<ui::TextField>(ui::Rect(10, 5, 276, 40));
    editField->setPlaceholder("请输入新密码");
    editField->setFont(ui::Font::systemFont(17));
    editField->traits().secureTextEntry = true;
    bgView->addSubview(editField);
    tipsLabel = std::make_shared<ui::Label>();
    tipsLabel->setFont(ui::Font::systemFont(14));
    tipsLabel->setTextColor(ui::Color::fromRGB255(130, 130, 130));
    tipsLabel->setNumberOfLines(0);
    tipsLabel->setText("新密码由6~16位字母、数字或符号组成。设置成功后，请用新密码登录。");
    view()->addSubview(bgView);
    view()->addSubview(tipsLabel);

    showCommonNaiviTitleAction();
    titleLabel->setText("修改密码");
    rightItemButton->setHidden(false);
    rightLabel->setText("完成");
    bgView->layer().setCornerRadius(3);
    bgView->setClipsToBounds(true);
    bgView->layer().setBorderWidth(0.5);
    bgView->layer().setBorderColor(ui::Color::fromRGB255(183, 183, 183));
}

void NewPasswordViewController::viewWillAppear(bool animated)
{
    ParentController::viewWillAppear(animated);
    if (statusView)
        statusView->setHidden(false);
    // Places the views under the real title bar, or under a bar of 64 if there is none. With 64
    // the box covers 76 to 126 and the text starts at 129, 3 below it.
    const double barBottom = naviTitleView ? naviTitleView->frame().maxY() : kTop;
    bgView->setFrame({ 12, barBottom + 12, 296, 50 });
    tipsLabel->setFrame({ 15, barBottom + 65, 290, 87 });
}

void NewPasswordViewController::rightbuttonClicked()
{
    const std::string password = editField ? editField->text() : std::string();
    // The field's faults show even while a request runs.
    if (auto notice = AccountRules::newPasswordNotice(password)) {
        AccountNotice::show(*notice);
        return;
    }
    if (isRequestLoading)
        return;
    isRequestLoading = true;
    showActivityView(true);
    // Each press that passes the checks builds a new request, so no parameters are left over from
    // an earlier try.
    commitRequest = RecoveryRoad::request("editpass", phone);
    commitRequest->setParam_forKey(code, "code");
    commitRequest->setParam_forKey(password, "password");
    commitRequest->setReplyHandlers(std::static_pointer_cast<NewPasswordViewController>(shared_from_this()),
        [password](NewPasswordViewController& screen, const std::string& body) { screen.replied(body, password); },
        [](NewPasswordViewController& screen, int) {
            // The flag is cleared on failure as well, so the reader can press the button again
            // with the same code and text.
            screen.showActivityView(false);
            screen.isRequestLoading = false;
            AccountNotice::show("新密码设置失败，请重试");
        });
    commitRequest->sendAsynchRequest();
}

// The overlay and the flag are released before the body is looked at, so every early return below
// leaves the screen usable.
void NewPasswordViewController::replied(const std::string& body, const std::string& password)
{
    showActivityView(false);
    isRequestLoading = false;
    auto reply = Json::parseObject(body);
    if (!reply)
        return;
    // The server's message is shown for refusals and successes alike. Only a status of exactly
    // "success" goes on to store and close; after anything else the screen stays open for another
    // try.
    AccountNotice::show(Json::textOr(*reply, "msg"));
    if (Json::textOr(*reply, "status") != "success")
        return;
    // Storing comes before the pop. On the find road the stored users are left as they are and no
    // login is started.
    if (road.kind == RecoveryRoad::Kind::Change)
        storeChangedPassword(password);
    if (auto navigation = navigationController())
        StackReturn::popTo(*navigation, road.opener.lock());
}

// Puts the changed user in the last place of the stored list, keeps the earlier ones, and writes
// the list back before the login starts, so the new password is stored whatever becomes of that
// login.
void NewPasswordViewController::storeChangedPassword(const std::string& password)
{
    auto user = AccountService::shared().loggedInUser();
    auto list = LoginHttp::getAllUser();
    // Nobody is logged in: there is no stored user to change.
    if (!user || list.empty())
        return;
    user->password = password;
    list.back() = user;
    (void)resetLoginMeassge(list);
    // The server no longer takes the auth it gave for the old password.
    PasswordRelogin::start(phone, password);
}

bool NewPasswordViewController::resetLoginMeassge(const std::vector<std::shared_ptr<LoginUnit>>& list)
{
    return StoredLogin::resetLoginMeassge(list);
}

void NewPasswordViewController::showActivityView(bool show)
{
    if (!isViewLoaded())
        return;
    view()->endEditing(true);
    const auto screen = ui::Screen::main().bounds();
    // The base class must be named here: the one-argument method of this class hides the base's
    // method of the same name. On a screen 568 high the overlay starts at 64 and is 504 high, so
    // the title bar stays uncovered.
    ParentController::showActivityView(show, { 0, kTop, screen.width(), screen.height() - kTop });
}

void NewPasswordViewController::backButtonClicked()
{
    goback();
}
