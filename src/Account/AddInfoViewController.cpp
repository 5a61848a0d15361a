/*
 * Asks the reader to complete a profile and sends it to the portal. A table of three rows holds
 * the form, the submit button and a spacer whose height follows isEditing. A submit checks the
 * values, covers the screen and posts them; an accepted reply updates the stored login and pops
 * the screen, while a refusal or a lost connection leaves the form in place. City and county come
 * from the area picker through chooseInfoBack_county and are kept in the screen, the other values
 * are read from the fields.
 */
#include "Account/AddInfoViewController.h"

#include "Account/AccountNotice.h"
#include "Account/AccountRules.h"
#include "Account/BackgroundTap.h"
#include "Account/ProfileFormBox.h"
#include "Account/StackReturn.h"
#include "Account/StoredLogin.h"
#include "Model/Entity/LoginUnit.h"
#include "Model/Request/ApiConfig.h"
#include "Shell/Base/AccountService.h"
#include "Shell/Base/AppRouter.h"
#include "Shell/Base/AppState.h"
#include "Shell/Base/MLNavigationController.h"
#include "Views/CommonActivityView.h"
#include "platform/base/RunLoop.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Screen.h"
#include "platform/ui/TableView.h"
#include "platform/ui/TableViewCell.h"
#include "platform/ui/TapGestureRecognizer.h"
#include "platform/ui/Touch.h"


namespace {

constexpr double kTop = 64;
const ui::Color kAccent = ui::Color::fromRGB255(212, 44, 44);
constexpr const char* kReuseIds[] = { "CellIdRegister", "CellIdAction", "CellIdBlank" };

}

std::shared_ptr<AddInfoViewController> AddInfoViewController::self()
{
    // shared_from_this needs a shared_ptr that already owns the screen, so this cannot be called
    // from a constructor.
    return std::dynamic_pointer_cast<AddInfoViewController>(shared_from_this());
}

void AddInfoViewController::viewDidLoad()
{
    ParentController::viewDidLoad();
    view()->setBackgroundColor(ui::Color::whiteColor());
    showCommonNaiviTitleAction();
    // The area starts empty, so a submit is refused until the picker has delivered a city.
    city.clear();
    county.clear();
    // Set directly, as there is no table to reload yet; the spacer therefore starts at its full
    // height, ready for the name field that takes the keyboard.
    isEditing = true;
    const auto screen = ui::Screen::main().bounds();
    contentTableView = std::make_shared<ui::TableView>(ui::Rect(0, kTop, screen.width(), screen.height() - kTop));
    contentTableView->setSeparatorStyle(ui::TableViewCellSeparatorStyle::None);
    contentTableView->setBackgroundColor(ui::Color::clearColor());
    contentTableView->setDataSource(self());
    contentTableView->setDelegate(self());
    view()->addSubview(contentTableView);

    BackgroundTap::install(self());
}

void AddInfoViewController::viewWillAppear(bool animated)
{
    ParentController::viewWillAppear(animated);
    titleLabel->setText("完善信息");
    if (statusView)
        statusView->setHidden(false);
}

void AddInfoViewController::viewWillDisappear(bool animated)
{
    ParentController::viewWillDisappear(animated);
    view()->endEditing(true);
}

int AddInfoViewController::tableView_numberOfRowsInSection(ui::TableView&, int)
{
    return 3;
}

double AddInfoViewController::tableView_heightForRowAtIndexPath(ui::TableView&, const ui::IndexPath& indexPath)
{
    switch (indexPath.row) {
    case 0:
        return kFormHeight;
    case 1:
        return kActionHeight;
    default:
        // Only this row changes its height; at 0 it is collapsed.
        return isEditing ? kSpacerHeight : 0;
    }
}

std::shared_ptr<ui::TableViewCell> AddInfoViewController::tableView_cellForRowAtIndexPath(ui::TableView&, const ui::IndexPath& indexPath)
{
    // A row outside the table is mapped to the nearest one, so 5 becomes 2; both m_cells and
    // kReuseIds are indexed with the result.
    const int row = std::clamp(indexPath.row, 0, 2);
    if (!m_cells[size_t(row)])
        m_cells[size_t(row)] = makeCell(row);
    return m_cells[size_t(row)];
}

// Each row's cell is built once, with its content.
std::shared_ptr<ui::TableViewCell> AddInfoViewController::makeCell(int row)
{
    auto cell = std::make_shared<ui::TableViewCell>(ui::TableViewCellStyle::Default, kReuseIds[row]);
    cell->setSelectionStyle(ui::TableViewCellSelectionStyle::None);
    cell->setBackgroundColor(ui::Color::clearColor());
    const double width = ui::Screen::main().bounds().width();
    auto me = self();
    if (row == 0) {
        auto notice = std::make_shared<ui::Label>(ui::Rect(10, 15, width - 20, 30));
        notice->setFont(ui::Font::systemFont(15));
        notice->setTextColor(kAccent);
        notice->setText("该内容需完善个人资料继续浏览");
        cell->contentView()->addSubview(notice);
        form = std::make_shared<ProfileFormBox>(ui::Rect(10, 65, width - 20, ProfileFormBox::kHeight));
        // All three fields report to this screen, so editing any of them opens the spacer through
        // textFieldDidBeginEditing.
        for (const auto& field : { form->nameField, form->departField, form->positionField })
            field->setDelegate(std::static_pointer_cast<ui::TextFieldDelegate>(me));
        // The screen keeps its cells and they keep the button, so a strong capture here would form
        // a cycle and the screen would never be freed.
        form->areaButton->addTarget(this, ui::ControlEvent::TouchUpInside, [weak = std::weak_ptr(me)] {
            if (auto screen = weak.lock())
                screen->areaClicked();
        });
        cell->contentView()->addSubview(form);
        // The field takes the keyboard once its cell is in the table.
        base::RunLoop::main().post([field = std::weak_ptr(form->nameField)] {
            // By the time this runs the screen may be gone, or the field may not be in a window;
            // in both cases the keyboard is left alone.
            if (auto name = field.lock(); name && name->window())
                name->becomeFirstResponder();
        });
    } else if (row == 1) {
        auto submit = std::make_shared<ui::Button>(ui::Rect(10, 0, width - 20, 40));
        submit->setBackgroundColor(kAccent);
        submit->layer().setCornerRadius(5);
        submit->setFont(ui::Font::boldSystemFont(17));
        submit->setTitle("提交");
        submit->setTitleColor(ui::Color::whiteColor());
        submit->addTarget(this, ui::ControlEvent::TouchUpInside, [weak = std::weak_ptr(me)] {
            if (auto screen = weak.lock())
                screen->commitAction();
        });
        cell->contentView()->addSubview(submit);
    }
    return cell;
}

void AddInfoViewController::setEditing(bool editing)
{
    // The flag must change before the reload, which asks for the row's height again; the other way
    // round the old height would stay. Only row 2 is reloaded, so the form being typed in is not
    // disturbed.
    isEditing = editing;
    if (contentTableView)
        contentTableView->reloadRowsAtIndexPaths({ ui::IndexPath { 0, 2 } }, ui::TableViewRowAnimation::Automatic);
}

void AddInfoViewController::commitAction()
{
    // The form exists only once the table has asked for row 0. Before that the name reads as empty
    // and the check below refuses the submit.
    const std::string name = form ? form->nameField->text() : std::string();
    const std::string department = form ? form->departField->text() : std::string();
    const std::string job = form ? form->positionField->text() : std::string();
    if (auto notice = AccountRules::profileNotice(name, city, department, job)) {
        AccountNotice::show(*notice);
        return;
    }
    showActivityView(true);
    // Kept in a member so that the request outlives this call.
    commiRequest = std::make_shared<MTRequest>();
    commiRequest->method = "POST";
    commiRequest->replyLimit = ApiConfig::maxActionReplyBytes;
    commiRequest->URL = ApiConfig::apiUrl("user.php");
    // The value comes first and the key second: this sets m to "profile", and the next line sets
    // act to "editinfos".
    commiRequest->setParam_forKey("profile", "m");
    commiRequest->setParam_forKey("editinfos", "act");
    commiRequest->setParam_forKey(city, "newcity");
    commiRequest->setParam_forKey(county, "newcounty");
    commiRequest->setParam_forKey(name, "realname");
    commiRequest->setParam_forKey(department, "department");
    commiRequest->setParam_forKey(job, "job");
    commiRequest->setReplyHandlers(self(), [](AddInfoViewController& screen, const std::string& body) { screen.received(body); },
        [](AddInfoViewController& screen, int) { screen.failed(); });
    commiRequest->sendAsynchRequest();
}

void AddInfoViewController::received(const std::string& body)
{
    // The overlay goes before the reply is judged, so that a refused submit leaves a form that can
    // be corrected and sent again.
    showActivityView(false);
    if (!AccountNotice::succeeded(body))
        return;
    // Without a stored user there is nobody to update; the caller still reloads.
    loginunit = AccountService::shared().loggedInUser();
    if (loginunit) {
        loginunit->city_name = city;
        loginunit->county_name = county;
        // The form needs no test here: a request is sent only after a name was read from it.
        loginunit->realname = form->nameField->text();
        loginunit->department = form->departField->text();
        loginunit->job = form->positionField->text();
        (void)resetLoginMeassge({ loginunit });
    }
    // Set before the pop, so that the screen below finds the flag when it comes back, and set
    // without a stored user too.
    AppState::shared().setInfoCommit(true);
    if (auto navigation = navigationController())
        navigation->popViewControllerAnimated(true);
}

// The overlay would otherwise stay until the reader leaves.
void AddInfoViewController::failed()
{
    showActivityView(false);
    // The screen stays on the stack with its form, so the reader can submit again.
    AccountNotice::show("连接失败，请检查网络");
}

bool AddInfoViewController::resetLoginMeassge(const std::vector<std::shared_ptr<LoginUnit>>& list)
{
    return StoredLogin::resetLoginMeassge(list);
}

void AddInfoViewController::areaClicked()
{
    // The keyboard and the spacer are put away first, so the reader returns from the picker to a
    // form at rest.
    view()->endEditing(true);
    setEditing(false);
    auto navigation = navigationController();
    if (auto router = AppRouter::current(); router && navigation)
        router->openProfileAreaPicker(*navigation, std::static_pointer_cast<ChoosePersonAreaDelegate>(self()));
}

void AddInfoViewController::chooseInfoBack_county(const std::string& chosenCity, const std::string& chosenCounty)
{
    // The choice is stored even without a form to show it, because the submit reads these members
    // and not the area button.
    city = chosenCity;
    county = chosenCounty;
    if (form)
        form->showArea(city, county);
}

void AddInfoViewController::textFieldDidBeginEditing(ui::TextField&)
{
    // Opens the spacer again after a tap, the picker or the overlay has collapsed it.
    setEditing(true);
}

void AddInfoViewController::handleSingleTap()
{
    view()->endEditing(true);
    setEditing(false);
}

bool AddInfoViewController::gestureRecognizer_shouldReceiveTouch(ui::GestureRecognizer&, const ui::Touch& touch)
{
    return BackgroundTap::takesTouch(touch);
}

void AddInfoViewController::showActivityView(bool show)
{
    if (!isViewLoaded())
        return;
    // Editing ends when the overlay is hidden as well as when it is shown, so a reply also leaves
    // the keyboard down.
    view()->endEditing(true);
    setEditing(false);
    const auto screen = ui::Screen::main().bounds();
    // The overlay begins below the top 64 points, which stay uncovered while a request runs.
    ParentController::showActivityView(show, { 0, kTop, screen.width(), screen.height() - kTop });
}

// The back arrow leaves the caller as well: the stack goes back to the screen below it.
void AddInfoViewController::backButtonClicked()
{
    // With four screens on the stack this one is at index 3 and its caller at 2, so the target is
    // 1; with two screens it is the root.
    if (auto navigation = navigationController())
        StackReturn::popTo(*navigation, AccountRules::profileBackIndex(navigation->viewControllers().size()));
}
