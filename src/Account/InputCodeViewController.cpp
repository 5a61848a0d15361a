/*
 * Runs two requests for one phone number: "gencode" has a code sent and "chkcode" has the typed
 * one checked. Loading the screen calls getCodeAction(), whose accepted reply starts the countdown
 * that holds the button until another code may be asked for. rightbuttonClicked() sends the check,
 * and an accepted reply pushes the password screen with the phone, the code and the road. Each
 * request puts up the busy overlay, and both its success and failure handlers take it down.
 */
#include "Account/InputCodeViewController.h"

#include "Account/AccountNotice.h"
#include "Account/NewPasswordViewController.h"
#include "Model/Entity/LoginUnit.h"
#include "Model/Request/LoginHttp.h"
#include "Shell/Base/AccountService.h"
#include "platform/net/Reachability.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Screen.h"
#include "platform/ui/ScreenRegistry.h"
#include "platform/ui/TextField.h"


namespace {

// Below the status strip and the title bar.
constexpr double kTop = 64;
const ui::Color kAccent = ui::Color::fromRGB255(212, 44, 44);

std::shared_ptr<ui::Label> lineLabel(ui::Rect frame, ui::Font font, ui::Color color, const std::string& text)
{
    auto label = std::make_shared<ui::Label>(frame);
    label->setBackgroundColor(ui::Color::clearColor());
    label->setFont(font);
    label->setTextColor(color);
    label->setText(text);
    return label;
}

}

std::shared_ptr<InputCodeViewController> InputCodeViewController::self()
{
    return std::dynamic_pointer_cast<InputCodeViewController>(shared_from_this());
}

void InputCodeViewController::viewDidLoad()
{
    ParentController::viewDidLoad();
    view()->setBackgroundColor(ui::Color::fromRGB255(238, 238, 238));
    showCommonNaiviTitleAction();
    titleLabel->setText("填写验证码");
    rightItemButton->setHidden(false);
    rightLabel->setText("下一步");
    // Has to be settled before the number label and getCodeAction() below read it; with nobody
    // logged in it stays empty.
    if (phone.empty()) {
        auto user = AccountService::shared().loggedInUser();
        phone = user ? user->phone : std::string();
    }
    const double width = ui::Screen::main().bounds().width();

    view()->addSubview(lineLabel({ 67, kTop + 35, 90, 20 }, ui::Font::boldSystemFont(15), ui::Color::blackColor(), "短信已发送到"));
    view()->addSubview(lineLabel({ 158, kTop + 35, 105, 20 }, ui::Font::systemFont(15), kAccent, phone));
    // Shown and blank until the code is sent, so that the line says nothing before.
    errLabel = lineLabel({ 0, kTop + 35, width, 20 }, ui::Font::systemFont(15), ui::Color::blackColor(), "");
    // The screen's own grey makes the label opaque, and being added after the two labels above it
    // covers them across the full width.
    errLabel->setBackgroundColor(ui::Color::fromRGB255(238, 238, 238));
    errLabel->setTextAlignment(ui::TextAlignment::Center);
    view()->addSubview(errLabel);

    auto box = std::make_shared<ui::View>(ui::Rect((width - 170) / 2, kTop + 76, 170, 44));
    box->setBackgroundColor(ui::Color::whiteColor());
    box->layer().setCornerRadius(5);
    box->layer().setBorderWidth(1);
    box->layer().setBorderColor(ui::Color::fromRGB255(183, 183, 183));
    editeTextField = std::make_shared<ui::TextField>(ui::Rect(12, 0, 155, 44));
    editeTextField->setPlaceholder("请输入验证码");
    editeTextField->setFont(ui::Font::systemFont(17));
    editeTextField->setTextColor(ui::Color::blackColor());
    editeTextField->traits().keyboardType = ui::KeyboardType::NumberPad;
    box->addSubview(editeTextField);
    view()->addSubview(box);

    codeButton = std::make_shared<ui::Button>(ui::Rect(15, kTop + 145, width - 30, 40));
    codeButton->setBackgroundColor(kAccent);
    codeButton->layer().setCornerRadius(5);
    codeButton->setTitle("获取验证码");
    codeButton->setTitleColor(ui::Color::whiteColor());
    codeButton->setFont(ui::Font::boldSystemFont(15));
    // The button is a member of the screen, so a strong capture in its action would keep both
    // alive.
    codeButton->addTarget(this, ui::ControlEvent::TouchUpInside, [weak = std::weak_ptr(self())] {
        if (auto screen = weak.lock())
            screen->getCodeAction();
    });
    view()->addSubview(codeButton);

    // Comes last because the reply handlers use errLabel and codeButton, which must exist by then.
    getCodeAction();
}

void InputCodeViewController::viewWillAppear(bool animated)
{
    ParentController::viewWillAppear(animated);
    if (statusView)
        statusView->setHidden(false);
}

// Off screen (the password screen over it too) the countdown ends: coming back offers the code
// again and sends nothing by itself.
void InputCodeViewController::viewDidDisappear(bool animated)
{
    ParentController::viewDidDisappear(animated);
    if (errLabel)
        errLabel->setHidden(true);
    countdown.reset();
    // reset() reports only through a callback that start() has stored. If no code was ever
    // accepted there is none, so the button is put right here directly.
    showButton({ .title = "获取验证码", .takesTouches = true, .background = kAccent });
}

void InputCodeViewController::getCodeAction()
{
    showActivityView(true);
    codeRequest = RecoveryRoad::request("gencode", phone);
    codeRequest->setReplyHandlers(self(), [](InputCodeViewController& screen, const std::string& body) { screen.codeReplied(body); },
        [](InputCodeViewController& screen, int) { screen.codeFailed(); });
    codeRequest->sendAsynchRequest();
}

void InputCodeViewController::codeReplied(const std::string& body)
{
    showActivityView(false);
    // On a refusal neither the label nor the button is changed here and no countdown starts.
    if (!AccountNotice::succeeded(body))
        return;
    errLabel->setHidden(true);
    // A second reply while the button counts leaves the count as it is.
    (void)countdown.start([weak = std::weak_ptr(self())](const CodeCountdown::Face& face) {
        if (auto screen = weak.lock())
            screen->showButton(face);
    });
}

void InputCodeViewController::codeFailed()
{
    showActivityView(false);
    errLabel->setHidden(false);
    errLabel->setText("短信码获取失败，请重新获取");
    // Without a title in the face the button keeps the one it has; after a failed first request
    // that is still "获取验证码".
    showButton({ .title = std::nullopt, .takesTouches = true, .background = kAccent });
    AccountNotice::show("获取短信码失败");
}

void InputCodeViewController::showButton(const CodeCountdown::Face& face)
{
    if (!codeButton)
        return;
    codeButton->setEnabled(face.takesTouches);
    codeButton->setBackgroundColor(face.background);
    if (face.title)
        codeButton->setTitle(*face.title);
}

void InputCodeViewController::rightbuttonClicked()
{
    // One check at a time: a second press of "下一步" before the reply is dropped. Both
    // checkReplied() and checkFailed() have to lower the flag, or the button would stay dead.
    if (isRequestLoading)
        return;
    const std::string code = editeTextField ? editeTextField->text() : std::string();
    if (code.empty()) {
        AccountNotice::show("请输入验证码");
        return;
    }
    if (!net::Reachability::isReachable()) {
        AccountNotice::show("连接失败，请检查网络");
        return;
    }
    // Raised only after the tests above, since their early returns have no reply to lower it
    // again.
    isRequestLoading = true;
    showActivityView(true);
    checkRequest = RecoveryRoad::request("chkcode", phone);
    checkRequest->setParam_forKey(code, "code");
    // The code travels by value with the handler: the field's text may have changed by the time
    // the reply comes, and the next screen must get exactly the text that was checked.
    checkRequest->setReplyHandlers(self(),
        [code](InputCodeViewController& screen, const std::string& body) { screen.checkReplied(body, code); },
        [](InputCodeViewController& screen, int) { screen.checkFailed(); });
    checkRequest->sendAsynchRequest();
}

void InputCodeViewController::checkReplied(const std::string& body, const std::string& code)
{
    showActivityView(false);
    // Lowered before the result is tested, so a refused code can be corrected and sent again.
    isRequestLoading = false;
    if (!AccountNotice::succeeded(body))
        return;
    auto next = ui::ScreenRegistry::shared().loadViewControllerAs<NewPasswordViewController>(NewPasswordViewController::kLayoutName).object;
    auto navigation = navigationController();
    if (!next || !navigation)
        return;
    // Filled in before the push, so the password screen has all three values when it comes on
    // screen.
    next->phone = phone;
    next->code = code;
    next->road = road;
    navigation->pushViewController(next, true);
}

void InputCodeViewController::checkFailed()
{
    showActivityView(false);
    isRequestLoading = false;
    AccountNotice::show("短信码检验发生错误");
}

void InputCodeViewController::showActivityView(bool show)
{
    // Without a loaded view there is no keyboard to close and nothing to cover.
    if (!isViewLoaded())
        return;
    view()->endEditing(true);
    const auto screen = ui::Screen::main().bounds();
    // Starts below the title bar, so the back arrow and "下一步" can still be pressed during a
    // request, which is why rightbuttonClicked() needs its own guard. On a screen 568 points high
    // the overlay is 504 high.
    ParentController::showActivityView(show, { 0, kTop, screen.width(), screen.height() - kTop });
}

void InputCodeViewController::backButtonClicked()
{
    goback();
}
