/*
 * Builds a title bar and one text field from a row of a table, then acts on the confirmed text in
 * one of three ways. `showType` picks both the row and the action, and must be set before the view
 * loads, because title, placeholder and keyboard are read only then. A nickname goes through
 * sendNickname and, once the server has answered, nicknameAccepted; a phone number leads to the
 * code screen; the remaining kinds hand their text straight to the delegate and go back.
 * `isRequestLoading` keeps a second nickname request from starting while one runs.
 */
#include "Account/ModifyPersonInfoViewController.h"

#include "Account/AccountNotice.h"
#include "Account/InputCodeViewController.h"
#include "Account/StoredLogin.h"
#include "Model/Entity/LoginUnit.h"
#include "Model/Request/ApiConfig.h"
#include "Model/Request/LoginHttp.h"
#include "Model/Request/RequestParams.h"
#include "Model/Util/SystemUtils.h"
#include "Shell/Base/AccountService.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Screen.h"
#include "platform/ui/TextField.h"

#include <algorithm>
#include <array>

namespace {

constexpr double kTop = 64;

}

// The row is found by using `showType` as the index, so the order of the table must match the
// cases in rightbuttonClicked: 1 gives the phone number row with the number pad, 4 the position
// row, while 5 and -1 give none.
std::optional<ModifyPersonInfoViewController::Kind> ModifyPersonInfoViewController::kindFor(int32_t showType)
{
    using ui::KeyboardType;
    static constexpr std::array<Kind, 5> kinds { {
        { "修改昵称", "请输入昵称", "完成", KeyboardType::Default, "昵称不能为空" },
        { "找回密码", "请输入注册手机号", "下一步", KeyboardType::NumberPad, "手机号不能为空" },
        { "修改真实姓名", "请输入真实姓名", "完成", KeyboardType::Default, "真实姓名不能为空" },
        { "修改单位部门", "请输入单位部门", "完成", KeyboardType::Default, "单位部门不能为空" },
        { "修改职位", "请输入职位", "完成", KeyboardType::Default, "职位不能为空" },
    } };
    // Negative values are turned away before the cast to size_t below, which would make a huge
    // index out of -1.
    if (showType < 0 || showType >= int32_t(kinds.size()))
        return std::nullopt;
    return kinds[size_t(showType)];
}

// Gives the reply handlers a pointer of this class rather than of the base. It needs a screen
// already owned by a shared_ptr, so it can't be used in a constructor.
std::shared_ptr<ModifyPersonInfoViewController> ModifyPersonInfoViewController::self()
{
    return std::dynamic_pointer_cast<ModifyPersonInfoViewController>(shared_from_this());
}

void ModifyPersonInfoViewController::viewDidLoad()
{
    ParentController::viewDidLoad();
    view()->setBackgroundColor(ui::Color::fromRGB255(238, 238, 238));
    showCommonNaiviTitleAction();
    // An unknown `showType` still gives a complete screen, with empty texts and the default
    // keyboard; its right button then does nothing.
    const auto kind = kindFor(showType);
    titleLabel->setText(std::string(kind ? kind->title : ""));
    rightItemButton->setHidden(false);
    rightLabel->setText(std::string(kind ? kind->rightTitle : ""));

    const double width = ui::Screen::main().bounds().width();
    // On a screen 320 wide the box is 296 wide with a margin of 12 on both sides, and the field
    // inside it runs from 12 to 292, which leaves 4 before the box's right edge.
    auto box = std::make_shared<ui::View>(ui::Rect(12, 76, width - 24, 50));
    box->setBackgroundColor(ui::Color::whiteColor());
    box->layer().setCornerRadius(3);
    box->setClipsToBounds(true);
    box->layer().setBorderWidth(0.5);
    box->layer().setBorderColor(ui::Color::fromRGB255(183, 183, 183));
    editeTextField = std::make_shared<ui::TextField>(ui::Rect(12, 5, width - 40, 40));
    editeTextField->setPlaceholder(std::string(kind ? kind->placeholder : ""));
    editeTextField->traits().keyboardType = kind ? kind->keyboard : ui::KeyboardType::Default;
    editeTextField->setText(showInfo);
    editeTextField->setFont(ui::Font::systemFont(17));
    editeTextField->setTextColor(ui::Color::blackColor());
    box->addSubview(editeTextField);
    view()->addSubview(box);
}

void ModifyPersonInfoViewController::viewWillAppear(bool animated)
{
    ParentController::viewWillAppear(animated);
    if (statusView)
        statusView->setHidden(false);
    // Takes the focus on each appearance, so also on the return from the code screen. The field
    // was made in viewDidLoad, which has run by then.
    editeTextField->becomeFirstResponder();
}

void ModifyPersonInfoViewController::rightbuttonClicked()
{
    const auto kind = kindFor(showType);
    if (!kind)
        return;
    const std::string text = editeTextField ? editeTextField->text() : std::string();
    if (text.empty()) {
        AccountNotice::show(std::string(kind->emptyNotice));
        return;
    }
    switch (showType) {
    case 0:
        sendNickname(text);
        break;
    case 1:
        findPassword(text);
        break;
    // Kinds 2, 3 and 4 send no request from here. The screen closes even when the delegate no
    // longer exists, and the text is then dropped.
    default:
        if (auto opener = delegate.lock())
            opener->changeInfoAction(text);
        goback();
        break;
    }
}

void ModifyPersonInfoViewController::sendNickname(const std::string& nickname)
{
    // A second press while a request runs is ignored. Both reply handlers clear the flag; a path
    // that left it set would block the button for good.
    if (isRequestLoading)
        return;
    isRequestLoading = true;
    showActivityView(true);
    // The request and its handlers are set up once and reused, while the address and the fields
    // are set again for each send.
    if (!httpchangename) {
        httpchangename = std::make_shared<HttpChangeInfo>();
        httpchangename->setReplyHandlers(self(),
            [](ModifyPersonInfoViewController& screen, HttpBase&) {
                screen.nicknameAccepted(screen.editeTextField->text());
            },
            [](ModifyPersonInfoViewController& screen, HttpBase& request) {
                screen.showActivityView(false);
                screen.isRequestLoading = false;
                AccountNotice::show(request.errorMsg);
            });
    }
    httpchangename->url = ApiConfig::operation("user.php", "profile").add("act", "editnickname").str();
    // Later entries win where keys are equal: moreInfo replaces deviceInfo, and the nickname is
    // written last so that neither can replace it.
    auto fields = SystemUtils::deviceInfo();
    for (auto& [key, value] : RequestParams::moreInfo())
        fields[key] = value;
    fields["nickname"] = nickname;
    httpchangename->startAFAsynHttpFormData(fields);
}

void ModifyPersonInfoViewController::nicknameAccepted(const std::string& nickname)
{
    showActivityView(false);
    isRequestLoading = false;
    auto user = AccountService::shared().loggedInUser();
    if (user)
        user->nickname = nickname;
    if (auto opener = delegate.lock())
        opener->changeInfoAction(nickname);
    // The last stored user is the logged-in reader: it is replaced, the earlier ones stay.
    auto list = LoginHttp::getAllUser();
    // Calling back() on an empty list is undefined, so nothing is stored then, nor when nobody is
    // logged in; the notice and the close follow in either case.
    if (user && !list.empty()) {
        list.back() = user;
        (void)resetLoginMeassge(list);
    }
    AccountNotice::show("修改成功");
    goback();
}

// The find road goes back to the screen that opened this editor (the login screen).
void ModifyPersonInfoViewController::findPassword(const std::string& phone)
{
    auto navigation = navigationController();
    if (!navigation)
        return;
    auto code = std::make_shared<InputCodeViewController>();
    code->phone = phone;
    code->road.kind = RecoveryRoad::Kind::Find;
    // The opener is the screen just below this one: with the stack home, login, editor it is
    // login. If the editor is at the bottom or not on the stack, there is no element before it and
    // the opener stays unset.
    const auto& stack = navigation->viewControllers();
    const auto mine = std::find(stack.begin(), stack.end(), shared_from_this());
    if (mine != stack.end() && mine != stack.begin())
        code->road.opener = *(mine - 1);
    navigation->pushViewController(code, true);
}

bool ModifyPersonInfoViewController::resetLoginMeassge(const std::vector<std::shared_ptr<LoginUnit>>& list)
{
    return StoredLogin::resetLoginMeassge(list);
}

void ModifyPersonInfoViewController::showActivityView(bool show)
{
    if (!isViewLoaded())
        return;
    view()->endEditing(true);
    const auto screen = ui::Screen::main().bounds();
    ParentController::showActivityView(show, { 0, 0, screen.width(), screen.height() - kTop });
}
