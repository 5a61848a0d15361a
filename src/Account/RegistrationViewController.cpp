/*
 * Runs phone registration in a table of three sections: number, code and password, then the
 * optional profile, then the submit button. One request asks for the text-message code, and its
 * success starts the button's countdown. A second one registers, and its success hands the typed
 * number and password to a login screen that is held here but not pushed. That screen reports back
 * through succesChangeAccount, which shows the registration's message and pops to the root. The
 * field members stay null until the table asks for their cells, so their text is read through
 * typed().
 */
#include "Account/RegistrationViewController.h"

#include "Account/AccountNotice.h"
#include "Account/AccountRules.h"
#include "Account/BackgroundTap.h"
#include "Account/ProfileFormBox.h"
#include "Model/Request/ApiConfig.h"
#include "Model/Request/HttpRegistration.h"
#include "Model/Request/HttpSubmitRegistration.h"
#include "Model/Request/RequestParams.h"
#include "Model/Util/SystemUtils.h"
#include "Shell/Base/AppRouter.h"
#include "Shell/Base/MLNavigationController.h"
#include "Views/CommonActivityView.h"
#include "platform/base/Device.h"
#include "platform/base/RunLoop.h"
#include "platform/ui/Application.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Notice.h"
#include "platform/ui/Window.h"
#include "platform/ui/Screen.h"
#include "platform/ui/TableView.h"
#include "platform/ui/TableViewCell.h"
#include "platform/ui/TapGestureRecognizer.h"
#include "platform/ui/Touch.h"

namespace {

// The y at which both the table and the busy overlay begin; on a screen 568 high each of them is
// 504 high.
constexpr double kTop = 64;
const ui::Color kAccent = ui::Color::fromRGB255(212, 44, 44);
constexpr const char* kReuseIds[] = { "CellIdRegister", "CellIdRegisterInfo", "CellIdAction" };
// Indexed by section, in the same order as kReuseIds and the branches of makeCell. The heights
// must fit what makeCell lays out: the first box starts at 15 and is 150 high, so 175 leaves 10
// below it, and the button ends at 10 + 40 = 50 of 55.
constexpr double kRowHeights[] = { 175, 215, 55 };

std::map<std::string, std::string> commonFields()
{
    auto fields = SystemUtils::deviceInfo();
    // Written second, so an entry of moreInfo() replaces a device entry with the same key.
    for (auto& [key, value] : RequestParams::moreInfo())
        fields[key] = value;
    return fields;
}

}

std::shared_ptr<RegistrationViewController> RegistrationViewController::self()
{
    // shared_from_this() gives a base type, and the cast brings back this class. It needs a screen
    // that a shared_ptr already owns, so it cannot be used from a constructor.
    return std::dynamic_pointer_cast<RegistrationViewController>(shared_from_this());
}

void RegistrationViewController::viewDidLoad()
{
    ParentController::viewDidLoad();
    view()->setBackgroundColor(ui::Color::whiteColor());
    showCommonNaiviTitleAction();
    // No area is chosen at first; registerAction sends both strings empty until the picker reports
    // back.
    city.clear();
    county.clear();
    const auto screen = ui::Screen::main().bounds();
    // The tall footer lengthens the table's content, so the lower rows can be scrolled up clear of
    // the keyboard while a field is edited. The blank one, 5 high, takes its place when editing
    // ends.
    footerView = std::make_shared<ui::View>(ui::Rect(0, 0, screen.width(), 270));
    blankView = std::make_shared<ui::View>(ui::Rect(0, 0, screen.width(), 5));
    for (const auto& footer : { footerView, blankView })
        footer->setBackgroundColor(ui::Color::clearColor());
    contentTableView = std::make_shared<ui::TableView>(ui::Rect(0, kTop, screen.width(), screen.height() - kTop));
    contentTableView->setSeparatorStyle(ui::TableViewCellSeparatorStyle::None);
    contentTableView->setBackgroundColor(ui::Color::clearColor());
    contentTableView->setDataSource(self());
    contentTableView->setDelegate(self());
    contentTableView->setTableFooterView(footerView);
    view()->addSubview(contentTableView);

    BackgroundTap::install(self());
}

void RegistrationViewController::viewWillAppear(bool animated)
{
    ParentController::viewWillAppear(animated);
    titleLabel->setText("注册账号");
    if (statusView)
        statusView->setHidden(false);
}

void RegistrationViewController::viewWillDisappear(bool animated)
{
    ParentController::viewWillDisappear(animated);
    view()->endEditing(true);
}

double RegistrationViewController::tableView_heightForRowAtIndexPath(ui::TableView&, const ui::IndexPath& indexPath)
{
    // The clamp keeps an unexpected section from reading past the array: section 5 would get the
    // last height, 55.
    return kRowHeights[std::clamp(indexPath.section, 0, 2)];
}

std::shared_ptr<ui::TableViewCell> RegistrationViewController::tableView_cellForRowAtIndexPath(ui::TableView&, const ui::IndexPath& indexPath)
{
    const int section = std::clamp(indexPath.section, 0, 2);
    // Cells are kept here for the life of the screen instead of being reused by identifier. They
    // hold what the reader typed, and the field members point into them, so building one again
    // would lose the input and redirect those members.
    if (!m_cells[size_t(section)])
        m_cells[size_t(section)] = makeCell(section);
    return m_cells[size_t(section)];
}

// Each section's cell is built once, with its content.
std::shared_ptr<ui::TableViewCell> RegistrationViewController::makeCell(int section)
{
    auto cell = std::make_shared<ui::TableViewCell>(ui::TableViewCellStyle::Default, kReuseIds[section]);
    cell->setSelectionStyle(ui::TableViewCellSelectionStyle::None);
    cell->setBackgroundColor(ui::Color::clearColor());
    cell->contentView()->setBackgroundColor(ui::Color::clearColor());
    const double width = ui::Screen::main().bounds().width();
    auto me = self();
    // The screen has several delegate bases, and the cast selects the one for text fields. The
    // lambda refers to the local `me`, so it must not be kept beyond this call.
    auto delegateOf = [&me](const std::shared_ptr<ui::TextField>& field) {
        field->setDelegate(std::static_pointer_cast<ui::TextFieldDelegate>(me));
    };
    if (section == 0) {
        // Positions inside the box follow rows of 50: the lines lie at 50 and 100, and the fields,
        // 30 high, start 10 below each row's top, at 10, 60 and 110.
        auto box = std::make_shared<ui::View>(ui::Rect(10, 15, width - 20, 150));
        ProfileFormBox::styleBox(*box);
        phoneNumTextFiled = ProfileFormBox::makeField({ 12, 10, 280, 30 }, "请输入注册手机号");
        phoneNumTextFiled->traits().keyboardType = ui::KeyboardType::NumberPad;
        vertificationTextFiled = ProfileFormBox::makeField({ 12, 60, 140, 30 }, "输入手机验证码");
        vertificationTextFiled->traits().keyboardType = ui::KeyboardType::NumberPad;
        passwordTextfiled = ProfileFormBox::makeField({ 12, 110, 280, 30 }, "请设置您的登录密码");
        passwordTextfiled->traits().secureTextEntry = true;
        reGetVertificationButton = std::make_shared<ui::Button>(ui::Rect(180, 60, 112, 30));
        reGetVertificationButton->setBackgroundColor(ui::Color::fromRGB255(233, 91, 79));
        reGetVertificationButton->setTitle("发送验证码");
        reGetVertificationButton->setTitleColor(ui::Color::whiteColor());
        reGetVertificationButton->setFont(ui::Font::systemFont(14));
        // The screen owns this button through its cell, so the handler holds the screen weakly; a
        // shared pointer here would form a cycle and keep the screen alive after it is popped.
        reGetVertificationButton->addTarget(this, ui::ControlEvent::TouchUpInside, [weak = std::weak_ptr(me)] {
            if (auto screen = weak.lock())
                screen->getCodeAction();
        });
        for (const auto& field : { phoneNumTextFiled, vertificationTextFiled, passwordTextfiled })
            delegateOf(field);
        box->addSubview(phoneNumTextFiled);
        box->addSubview(ProfileFormBox::makeLine(50, width - 20));
        box->addSubview(vertificationTextFiled);
        box->addSubview(reGetVertificationButton);
        box->addSubview(ProfileFormBox::makeLine(100, width - 20));
        box->addSubview(passwordTextfiled);
        cell->contentView()->addSubview(box);
        // The field takes the keyboard once its cell is in the table.
        base::RunLoop::main().post([field = std::weak_ptr(phoneNumTextFiled)] {
            // The post runs later, when the field may be gone or its cell may not be in a window;
            // the focus is then skipped.
            if (auto phone = field.lock(); phone && phone->window())
                phone->becomeFirstResponder();
        });
    } else if (section == 1) {
        m_form = std::make_shared<ProfileFormBox>(ui::Rect(10, 5, width - 20, ProfileFormBox::kHeight));
        // These members share the form's own fields, so registerAction can read them without going
        // through m_form.
        nameField = m_form->nameField;
        departField = m_form->departField;
        positionField = m_form->positionField;
        areaLabel = m_form->areaLabel;
        for (const auto& field : { nameField, departField, positionField })
            delegateOf(field);
        m_form->areaButton->addTarget(this, ui::ControlEvent::TouchUpInside, [weak = std::weak_ptr(me)] {
            if (auto screen = weak.lock())
                screen->areaClicked();
        });
        cell->contentView()->addSubview(m_form);
    } else {
        auto submit = std::make_shared<ui::Button>(ui::Rect(10, 10, width - 20, 40));
        submit->setBackgroundColor(kAccent);
        submit->layer().setCornerRadius(5);
        submit->setFont(ui::Font::boldSystemFont(17));
        submit->setTitle("注册账号");
        submit->setTitleColor(ui::Color::whiteColor());
        submit->addTarget(this, ui::ControlEvent::TouchUpInside, [weak = std::weak_ptr(me)] {
            if (auto screen = weak.lock())
                screen->registerAction();
        });
        cell->contentView()->addSubview(submit);
    }
    return cell;
}

std::string RegistrationViewController::typed(const std::shared_ptr<ui::TextField>& field) const
{
    // A null field counts as empty text. If the table has not yet asked for section 1, for
    // example, the name, department and position are sent as empty strings.
    return field ? field->text() : std::string();
}

void RegistrationViewController::getCodeAction()
{
    const std::string phone = typed(phoneNumTextFiled);
    // A notice means the number was refused, so nothing is sent and the countdown does not start.
    if (auto notice = AccountRules::codeRequestNotice(phone)) {
        AccountNotice::show(*notice);
        return;
    }
    // The request and its handlers are made at the first tap and kept for later ones. The address
    // and the fields are set on each tap, since the number may have changed in between.
    if (!httpRegistration) {
        httpRegistration = std::make_shared<HttpRegistration>();
        httpRegistration->setReplyHandlers(self(), [](RegistrationViewController& screen, HttpBase&) { screen.codeDidFinished(); },
            [](RegistrationViewController& screen, HttpBase&) { screen.codeDidFailed(); });
    }
    httpRegistration->url = ApiConfig::operation("user.php", "gencode").str();
    auto fields = commonFields();
    // Set after the common fields, so these values win if a key occurs in both.
    fields["telnum"] = phone;
    fields["sysid"] = deviceUDID();
    httpRegistration->startAFAsynHttpFormData(fields);
}

std::string RegistrationViewController::deviceUDID()
{
    return base::Device::identifierForVendor();
}

void RegistrationViewController::showMessage()
{
    // Reads the unit that codeDidFinished has stored, so it has to run after that assignment.
    if (!registrationUnit)
        return;
    // Any other status leaves the button alone, so a refused request does not lock the reader out
    // for a countdown; the message shows in both cases.
    if (registrationUnit->status == "success")
        beginTimer();
    AccountNotice::show(registrationUnit->msg);
}

void RegistrationViewController::beginTimer()
{
    // Held weakly, so a face that arrives after the button is gone changes nothing.
    std::weak_ptr<ui::Button> button = reGetVertificationButton;
    // A second code reply while the button counts down leaves the countdown as it is.
    (void)countdown.start([button](const CodeCountdown::Face& face) {
        auto shown = button.lock();
        if (!shown)
            return;
        // While the face refuses touches, taps cannot reach getCodeAction, which has no countdown
        // check of its own.
        shown->setUserInteractionEnabled(face.takesTouches);
        shown->setBackgroundColor(face.background);
        // A face without a title leaves the current one standing.
        if (face.title)
            shown->setTitle(*face.title);
    });
}

void RegistrationViewController::registerAction()
{
    const std::string phone = typed(phoneNumTextFiled);
    const std::string code = typed(vertificationTextFiled);
    const std::string password = typed(passwordTextfiled);
    // Only the number, code and password are checked; the profile and the area go out as they are,
    // even when empty.
    if (auto notice = AccountRules::registrationNotice(phone, code, password)) {
        AccountNotice::show(*notice);
        return;
    }
    // Shown after the check, because the early return above would otherwise leave the overlay up.
    // Both reply handlers take it down again.
    showActivityView(true);
    if (!httpsubmitregistration) {
        httpsubmitregistration = std::make_shared<HttpSubmitRegistration>();
        httpsubmitregistration->setReplyHandlers(self(),
            [](RegistrationViewController& screen, HttpBase&) { screen.registrationDidFinished(); },
            [](RegistrationViewController& screen, HttpBase&) { screen.registrationDidFailed(); });
    }
    httpsubmitregistration->url = ApiConfig::operation("user.php", "regmobile").add("act", "chkcode").str();
    auto fields = commonFields();
    fields["telnum"] = phone;
    fields["code"] = code;
    fields["realname"] = typed(nameField);
    fields["newcity"] = city;
    fields["newcounty"] = county;
    fields["department"] = typed(departField);
    fields["job"] = typed(positionField);
    fields["password"] = password;
    httpsubmitregistration->startAFAsynHttpFormData(fields);
}

void RegistrationViewController::codeDidFinished()
{
    // Taken over even when null: showMessage then stays silent instead of repeating the message of
    // an earlier reply.
    registrationUnit = httpRegistration->registrationUnit;
    showMessage();
}

void RegistrationViewController::codeDidFailed()
{
    AccountNotice::show("获取验证码失败");
}

void RegistrationViewController::registrationDidFinished()
{
    // Comes first so that the early returns below also leave the form without the overlay.
    showActivityView(false);
    submitregistrationUnit = httpsubmitregistration->registrationUnit;
    // Without a unit there is neither a status nor a message to show; the reader stays on the form
    // with the input intact.
    if (!submitregistrationUnit)
        return;
    if (submitregistrationUnit->status != "success") {
        AccountNotice::show(submitregistrationUnit->msg);
        return;
    }
    // Kept in a member because no navigation stack holds this screen; a local pointer would
    // release it as soon as this method returns.
    loginViewController = std::make_shared<LoginViewController>();
    // Has to be set before the login starts, as succesChangeAccount is the way its success gets
    // back here.
    loginViewController->delegate = std::static_pointer_cast<LoginViewControllerDelegate>(self());
    loginViewController->loginUser_passWord_thirdpart(typed(phoneNumTextFiled), typed(passwordTextfiled), LoginViewController::kPhoneAccount);
}

void RegistrationViewController::registrationDidFailed()
{
    // The typed fields stay in their cells, so the reader can try again without filling in the
    // form anew.
    showActivityView(false);
    AccountNotice::show("注册失败");
}

// The new reader is stored and logged in: the registration's welcome, then back to the root.
void RegistrationViewController::succesChangeAccount()
{
    const auto& windows = ui::Application::shared().windows();
    // The notice goes to a window and not to this screen's view, which the pop below takes away.
    // Its text is still the one from the registration reply, stored before the login began.
    if (!windows.empty() && submitregistrationUnit)
        ui::Notice::showText(windows.size() > 1 ? windows[1] : windows[0], submitregistrationUnit->msg, ui::Notice::defaultDelay);
    auto navigation = navigationController();
    // A drag-back controller is popped through its own method, so that its drag-back entries go
    // along with the screens.
    if (auto drag = std::dynamic_pointer_cast<MLNavigationController>(navigation))
        drag->popToRootViewControllerAnimatedAction(true);
    else if (navigation)
        navigation->popToRootViewControllerAnimated(true);
}

void RegistrationViewController::areaClicked()
{
    useShortFooter();
    auto navigation = navigationController();
    // Without a router or a navigation controller the tap only closes the keyboard.
    if (auto router = AppRouter::current(); router && navigation)
        router->openProfileAreaPicker(*navigation, std::static_pointer_cast<ChoosePersonAreaDelegate>(self()));
}

void RegistrationViewController::chooseInfoBack_county(const std::string& chosenCity, const std::string& chosenCounty)
{
    // Stored before the form is looked at, because registerAction reads these two strings and not
    // the label; the choice counts even while m_form is null.
    city = chosenCity;
    county = chosenCounty;
    if (m_form)
        m_form->showArea(city, county);
}

void RegistrationViewController::textFieldDidBeginEditing(ui::TextField&)
{
    // Undoes useShortFooter, which put the blank footer in when the last editing ended.
    if (contentTableView)
        contentTableView->setTableFooterView(footerView);
}

void RegistrationViewController::useShortFooter()
{
    // contentTableView is made in viewDidLoad; before that it is null and there is no footer to
    // change.
    if (!isViewLoaded())
        return;
    view()->endEditing(true);
    contentTableView->setTableFooterView(blankView);
}

void RegistrationViewController::handleSingleTap()
{
    useShortFooter();
}

bool RegistrationViewController::gestureRecognizer_shouldReceiveTouch(ui::GestureRecognizer&, const ui::Touch& touch)
{
    // The decision lies with the same helper that installed the tap in viewDidLoad.
    return BackgroundTap::takesTouch(touch);
}

void RegistrationViewController::showActivityView(bool show)
{
    if (!isViewLoaded())
        return;
    useShortFooter();
    const auto screen = ui::Screen::main().bounds();
    // The same frame as the table's, so the top 64 points stay uncovered while a request runs.
    ParentController::showActivityView(show, { 0, kTop, screen.width(), screen.height() - kTop });
}

void RegistrationViewController::backButtonClicked()
{
    goback();
}
