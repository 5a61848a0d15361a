// The "settings" walk: the paper subscriber logs in and opens the personal settings from the left
// drawer; the nickname, gender and area change and leave with the back arrow (the demo server
// keeps them); the favourites row opens; the password changes through the code and password
// screens; the person centre and its settings panel open; the reader logs out; and a forgotten
// password is reset from the login screen, after which the reader logs in with it and finds the
// edits kept.
//
// Every step acts by touch through the window and checks that the app acted.
#include "app/WalkParts.h"
#include "app/WalkTraffic.h"
#include "app/WalkViews.h"
#include "app/WalkedList.h"

#include "Account/CollectViewController.h"
#include "Account/InputCodeViewController.h"
#include "Account/LoginViewController.h"
#include "Account/ModifyPersonInfoViewController.h"
#include "Account/NewPasswordViewController.h"
#include "Account/PersonCenterViewController.h"
#include "Account/PersonalSettingsViewController.h"
#include "Model/Entity/LoginUnit.h"
#include "Model/Request/LoginHttp.h"
#include "Model/Request/LoginedController.h"
#include "Shell/ChooseAreaModel.h"
#include "Shell/ChooseLocationViewController.h"
#include "Shell/LeftDrawerViewController.h"
#include "Shell/App/MainStoryboard.h"
#include "Shell/App/SidraController.h"
#include "Shell/Base/AccountService.h"
#include "Shell/SystemSettingsView.h"
#include "platform/base/Text.h"
#include "platform/ui/Application.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Notice.h"
#include "platform/ui/ScreenRegistry.h"
#include "platform/ui/TableView.h"
#include "platform/ui/TextField.h"
#include "platform/ui/Window.h"

#include <memory>
#include <string>

namespace walkpart {

using namespace walkviews;

namespace {

// The demo server's paper subscriber, its text-message code and the passwords the walk sets.
constexpr const char* kSubscriberPhone = "13900000003";
// The first login needs the demo account to have this password still; by the end of the walk
// kResetPassword is the one that works, so a second walk needs the account set back.
constexpr const char* kSubscriberPassword = "demo1234";
constexpr const char* kSmsCode = "123456";
constexpr const char* kChangedPassword = "walk5678";
// Differs from kChangedPassword, so the last login shows that the reset took effect and not merely
// the earlier change.
constexpr const char* kResetPassword = "walk9012";
constexpr const char* kNickname = "泉城订报人";

// What the steps hand on to each other. The screens are held weakly, so the walk does not keep
// alive a screen the app has let go of; a later step that locks one and gets null reports that the
// screen is gone.
struct SettingsWalk {
    std::weak_ptr<PersonalSettingsViewController> settings;
    std::weak_ptr<PersonCenterViewController> centre;
    std::weak_ptr<LoginViewController> login;
    std::string area; // as the settings showed it after the picker
};

// The slot is empty at first and filled by the first call, so a step may ask without knowing
// whether an earlier one did. The reference leads to the one object shared by the steps of this
// reader.
SettingsWalk& walkState(WalkReader& r)
{
    auto& kept = r.slot<SettingsWalk>();
    if (!kept)
        kept = std::make_shared<SettingsWalk>();
    return *kept;
}

// The screen of class T on top of the home stack once it came, its slide over; null when none came.
template<typename T>
std::shared_ptr<T> waitForTop(WalkReader& r)
{
    // The waiting condition itself assigns this pointer, so the screen returned is the very one
    // seen by the poll that succeeded, not one looked up again afterwards.
    std::shared_ptr<T> screen;
    if (!r.waitFor([&] { return bool(screen = topAs<T>(r.homeNavigation())); }))
        return nullptr;
    r.settleAfterPush();
    return screen;
}

// Home, the left drawer opened and its account button tapped: the screen of class T it opened (the
// login screen or the settings), null with why when it opened none.
template<typename T>
std::shared_ptr<T> openFromDrawer(WalkReader& r, const char* what, std::string& failure)
{
    // The drawer's button belongs to the home screen, so whatever an earlier step left on the
    // stack has to go first.
    if (!backToHome(r, failure))
        return nullptr;
    auto home = homeOf(r.homeNavigation());
    auto drawer = r.app()->drawerController();
    auto left = drawer ? std::dynamic_pointer_cast<LeftDrawerViewController>(drawer->leftDrawerViewController()) : nullptr;
    if (!home || !home->leftbutton || !left) {
        failure = "no home screen with its drawer";
        return nullptr;
    }
    r.tap(*home->leftbutton);
    if (!r.waitFor([&] { return drawer->openSide() == ui::DrawerSide::Left; })) {
        failure = "the list button opened no drawer";
        return nullptr;
    }
    r.settle();
    r.tap(*left->loginLabel);
    // Done when the drawer closed over the screen the button opened (for a reader who is not
    // logged in, the login screen in place of the settings).
    std::shared_ptr<ui::ViewController> opened;
    // The result of the wait is dropped on purpose, as the cast below decides. If the drawer never
    // closes, opened stays null; if nothing was pushed, it holds the home, which is no T. Both end
    // in the same failure as a screen of the wrong class.
    r.waitFor([&] { return drawer->openSide() == ui::DrawerSide::None && (opened = r.homeNavigation()->topViewController()) != home; });
    // The class is part of the check: a caller that asks for the settings while nobody is logged
    // in finds the login screen here, gets null and reports "opened no settings".
    auto screen = std::dynamic_pointer_cast<T>(opened);
    if (!screen) {
        failure = std::string("the drawer's account button opened no ") + what;
        return nullptr;
    }
    r.settleAfterPush();
    return screen;
}

// Types the number and password on the login screen and logs in; back on the home screen. False,
// with why in the step, when the login failed or the screen showed its failure.
bool logIn(WalkReader& r, LoginViewController& screen, const char* password, Step& step)
{
    if (!typeInto(r, *screen.loginNameTextFiled, kSubscriberPhone) || !typeInto(r, *screen.passWordTextFiled, password)) {
        step.shown = "the login form took no text";
        return false;
    }
    // Taken before the tap, so that the wait compares with the home lying under the login screen.
    // Both conditions are needed: the login may be recorded while its screen is still up, and a
    // closed screen alone does not prove a login.
    auto home = homeOf(r.homeNavigation());
    const auto outcome = r.actAndAwait([&] { r.tap(*screen.loginBtn); },
        [&] { return LoginedController::shareInstance().hasLogined() && r.homeNavigation()->topViewController() == home; });
    if (!outcome.succeeded()) {
        failedOn(step, outcome, "the login");
        return false;
    }
    r.settleAfterPush();
    return true;
}

// Builds "nickname, gender, area" for the step texts. With gender 1, city "A" and county "B" the
// end reads "男, A B"; a gender other than 1 or 2 reads "?", and with city and county both empty
// the last comma goes too. Null is allowed and reads "nobody", so failure texts can pass the
// stored reader unchecked.
std::string describeUser(const std::shared_ptr<LoginUnit>& user)
{
    if (!user)
        return "nobody";
    // A reader without an area is named without one.
    const std::string area = user->city_name + (user->county_name.empty() ? "" : " " + user->county_name);
    return base::Text::format("%s, %s", user->nickname.c_str(), user->gender == 1 ? "男" : user->gender == 2 ? "女" : "?")
        + (area.empty() ? "" : ", " + area);
}

// Has to start logged out: with a reader logged in, the drawer's account button leads to the
// settings and the login form never shows. It leaves the home on top and the subscriber stored,
// which the settings steps build on.
Result subscriberLogin(WalkReader& r, Step& step)
{
    if (LoginedController::shareInstance().hasLogined()) {
        step.shown = "a reader is logged in already";
        return Result::Failed;
    }
    auto login = openFromDrawer<LoginViewController>(r, "login screen", step.shown);
    if (!login)
        return Result::Failed;
    if (!logIn(r, *login, kSubscriberPassword, step))
        return Result::Failed;
    auto user = LoginHttp::getActiveUser();
    // Checked here because the next step of the walk demands the subscriber rows; another kind of
    // reader would fail there with a less telling message.
    if (!user || !user->is_subcriber) {
        step.shown = "the reader is no paper subscriber";
        return Result::Failed;
    }
    step.shown = base::Text::format("logged in: %s; subscriber, vip %d", describeUser(user).c_str(), user->vip);
    return Result::Passed;
}

// The personal settings from the left drawer's account button; a paper subscriber's show the
// subscriber rows.
Result openSettingsOf(WalkReader& r, Step& step, bool subscriber)
{
    auto settings = openFromDrawer<PersonalSettingsViewController>(r, "settings", step.shown);
    if (!settings)
        return Result::Failed;
    // Later steps compare the top of the stack with this very screen. The settings are opened anew
    // for the favourites, so each opening replaces the pointer to the one before.
    walkState(r).settings = settings;
    step.facts.texts["title"] = settings->titleLabel->text();
    step.facts.texts["reader"] = describeUser(settings->edits.loginunit);
    step.shown = base::Text::format("%s: %s", settings->titleLabel->text().c_str(), describeUser(settings->edits.loginunit).c_str());
    if (!subscriber)
        return Result::Passed;
    // Section 2, row 1 is the area row, the same one that areaPicker taps and areaChosen reads. A
    // height of 0 means the row is there in the data but hidden from the reader, which counts as
    // missing subscriber rows.
    const auto area = settings->edits.row(2, 1);
    if (area.height == 0) {
        step.shown = "the subscriber rows take no space";
        return Result::Failed;
    }
    step.shown += base::Text::format("; %s %s", area.left.c_str(), area.right.value_or("").c_str());
    return Result::Passed;
}

// The walk's own entry, which insists on the subscriber rows; the road's entry in settingsSteps
// passes false, since its reader need not be a subscriber.
Result openSettings(WalkReader& r, Step& step)
{
    return openSettingsOf(r, step, true);
}

// Compares the screen itself and not just its class, so a second settings screen on top would not
// pass for the one the walk opened. On null the reason is already in the step, and callers only
// have to return Failed.
std::shared_ptr<PersonalSettingsViewController> settingsOnTop(WalkReader& r, Step& step)
{
    auto settings = walkState(r).settings.lock();
    if (!settings || topAs<PersonalSettingsViewController>(r.homeNavigation()) != settings) {
        step.shown = "the settings are not on top";
        return nullptr;
    }
    return settings;
}

// Stops with the new name typed but not sent, so that the step's facts describe the filled editor.
// nicknameChanged then presses the button and has to come straight after.
Result nicknameEditor(WalkReader& r, Step& step)
{
    auto settings = settingsOnTop(r, step);
    if (!settings)
        return Result::Failed;
    // Section 1, row 0 is the nickname row; nicknameChanged reads the same place through
    // edits.row(1, 0).
    r.tapRow(*settings->contentTableView, { 1, 0 });
    auto editor = waitForTop<ModifyPersonInfoViewController>(r);
    if (!editor) {
        step.shown = "the nickname row opened no editor";
        return Result::Failed;
    }
    if (!typeInto(r, *editor->editeTextField, kNickname)) {
        step.shown = "the editor took no text";
        return Result::Failed;
    }
    step.facts.texts["title"] = editor->titleLabel->text();
    step.facts.texts["typed"] = editor->editeTextField->text();
    step.facts.texts["button"] = editor->rightLabel->text();
    step.shown = base::Text::format("%s: %s, %s", editor->titleLabel->text().c_str(), editor->editeTextField->text().c_str(),
        editor->rightLabel->text().c_str());
    return Result::Passed;
}

Result nicknameChanged(WalkReader& r, Step& step)
{
    auto editor = topAs<ModifyPersonInfoViewController>(r.homeNavigation());
    auto settings = walkState(r).settings.lock();
    if (!editor || !settings) {
        step.shown = "no nickname editor";
        return Result::Failed;
    }
    // The editor closing back onto the remembered settings is the sign of success; an editor that
    // stays up makes the outcome fail, and failedOn puts the reason in the step.
    const auto outcome = r.actAndAwait([&] { r.tap(*editor->rightItemButton); },
        [&] { return r.homeNavigation()->topViewController() == settings; });
    if (!outcome.succeeded())
        return failedOn(step, outcome, "the nickname change");
    r.settleAfterPush();
    const auto row = settings->edits.row(1, 0);
    auto stored = LoginHttp::getActiveUser();
    // Both copies have to follow: the row on the screen and the stored reader. The row's right
    // text is optional, and an absent one compares unequal to the nickname, so a row without a
    // value fails as well.
    if (row.right != kNickname || !stored || stored->nickname != kNickname) {
        step.shown = "the row or the stored reader kept the old nickname";
        return Result::Failed;
    }
    step.facts.texts["notice"] = noticeText();
    step.facts.texts["row"] = row.right.value_or("");
    step.shown = "notice " + noticeText() + "; row " + row.right.value_or("");
    return Result::Passed;
}

Result gender(WalkReader& r, Step& step)
{
    auto settings = settingsOnTop(r, step);
    if (!settings)
        return Result::Failed;
    r.tap(*settings->maleButton);
    // Only the pending edit is checked here. 1 stands for 男, as in describeUser; whether it
    // reaches the server is checked in editsSent, once the screen closes.
    if (!r.waitFor([&] { return settings->edits.sex == 1; })) {
        step.shown = "the male button took no tap";
        return Result::Failed;
    }
    step.shown = "男 chosen, sent when the screen closes";
    return Result::Passed;
}

Result areaPicker(WalkReader& r, Step& step)
{
    auto settings = settingsOnTop(r, step);
    if (!settings)
        return Result::Failed;
    r.tapRow(*settings->contentTableView, { 2, 1 });
    auto picker = waitForTop<ChooseLocationViewController>(r);
    // More than one city is required because areaChosen taps the second. The picker is tested
    // first, then its model, so neither is read while null, and the wait allows for cities that
    // come after the screen does.
    if (!picker || !r.waitFor([&] { return picker->model && picker->model->leftArray.size() > 1; })) {
        step.shown = "the area row opened no picker with cities";
        return Result::Failed;
    }
    r.settleAfterPush();
    step.shown = base::Text::format("%zu cities", picker->model->leftArray.size());
    return Result::Passed;
}

Result areaChosen(WalkReader& r, Step& step)
{
    auto navigation = r.homeNavigation();
    auto picker = topAs<ChooseLocationViewController>(navigation);
    auto settings = walkState(r).settings.lock();
    if (!picker || !settings) {
        step.shown = "no area picker";
        return Result::Failed;
    }
    // Another city than the stored one: the second; then its first county when it has some.
    r.tapRow(*picker->leftTable, { 0, 1 });
    // The order matters. If the picker is still up after the city tap, the wait ends either when
    // counties appear or when the settings come back; the last test tells which. A city with
    // counties gets its first county tapped, while for a city that closed the picker at once the
    // tap is skipped.
    if (topAs<ChooseLocationViewController>(navigation) == picker
        && r.waitFor([&] { return !picker->model->counties().empty() || navigation->topViewController() == settings; })
        && navigation->topViewController() == picker)
        r.tapRow(*picker->rightTable, { 0, 0 });
    // Coming back is not enough, since a picker may close without a choice: infoChange shows that
    // the settings took an area over as an edit still to be sent.
    if (!r.waitFor([&] { return navigation->topViewController() == settings; }) || !settings->edits.infoChange) {
        step.shown = "the picker gave back no area";
        return Result::Failed;
    }
    r.settleAfterPush();
    // Kept as the row shows it, because editsSent and loggedInAgain check the stored city against
    // the start of this text.
    walkState(r).area = settings->edits.row(2, 1).right.value_or("");
    step.shown = "地区 " + walkState(r).area;
    return Result::Passed;
}

Result editsSent(WalkReader& r, Step& step)
{
    auto settings = settingsOnTop(r, step);
    if (!settings)
        return Result::Failed;
    // The mark is taken before the tap, so requests that ended earlier, such as the nickname's,
    // cannot be mistaken for the ones the closing screen sends.
    const size_t mark = r.traffic().ended();
    r.tap(*settings->leftItemButton);
    auto home = homeOf(r.homeNavigation());
    // Both lookups run again at each poll, and once more for the step's text, where they can be
    // dereferenced because the wait has proved them present.
    const auto gender = [&] { return r.traffic().endedSince(mark, { "editgender" }); };
    const auto info = [&] { return r.traffic().endedSince(mark, { "editinfos" }); };
    // Leaving the screen and sending are separate things, so the wait asks for all three at once:
    // the home on top and both requests ended, in whichever order they finish.
    if (!r.waitFor([&] { return r.homeNavigation()->topViewController() == home && gender() && info(); })) {
        step.shown = "the back arrow sent no gender and profile";
        return Result::Failed;
    }
    // The stored reader follows the server's answers.
    auto user = LoginHttp::getActiveUser();
    // A stored city "A" matches a row that read "A B", because the row's text begins with the
    // city. The test for an empty city is needed, since every text starts with the empty string
    // and a reader without an area would pass. The lambda reassigns user, so the failure text
    // describes the last reader polled, or "nobody".
    if (!r.waitFor([&] { return (user = LoginHttp::getActiveUser()) && user->gender == 1 && !user->city_name.empty()
                             && walkState(r).area.starts_with(user->city_name); })) {
        step.shown = "the stored reader is " + describeUser(user);
        return Result::Failed;
    }
    r.settleAfterPush();
    step.shown = "sent gender and profile (" + gender()->describe() + ", " + info()->describe() + "); stored " + describeUser(user);
    return Result::Passed;
}

// Serves both the walk and openSettingsFavourites. It leaves the list on top with the settings
// beneath, and codeScreen relies on that when it goes back.
Result favouritesOf(WalkReader& r, Step& step, bool subscriber)
{
    if (Result opened = openSettingsOf(r, step, subscriber); opened != Result::Passed)
        return opened;
    auto settings = walkState(r).settings.lock();
    r.tapRow(*settings->contentTableView, { 0, 0 });
    auto list = waitForTop<CollectViewController>(r);
    if (!list) {
        step.shown = "the favourites row opened no list";
        return Result::Failed;
    }
    step.facts.texts["title"] = list->titleLabel->text();
    // The number is only reported: an empty list passes, as the step asks just that the row opens
    // the screen.
    step.facts.counts["favourites"] = int64_t(list->collectArray.size());
    step.shown = base::Text::format("%s: %zu favourites", list->titleLabel->text().c_str(), list->collectArray.size());
    return Result::Passed;
}

Result favourites(WalkReader& r, Step& step)
{
    return favouritesOf(r, step, true);
}

Result codeScreen(WalkReader& r, Step& step)
{
    auto settings = walkState(r).settings.lock();
    // The favourites list still covers the settings at this point, so the walk goes back to that
    // same screen before it taps the password row.
    if (!settings || !backTo(r, settings)) {
        step.shown = "not back on the settings";
        return Result::Failed;
    }
    r.settleAfterPush();
    r.tapRow(*settings->contentTableView, { 1, 2 });
    auto code = waitForTop<InputCodeViewController>(r);
    // The screen opening does not prove that a code was requested; the running countdown is taken
    // as the sign that it went out. When it never starts, the notice is quoted in the failure, as
    // it may hold the reason.
    if (!code || !r.waitFor([&] { return code->countdown.isRunning(); })) {
        step.shown = code ? "no code was sent: " + noticeText() : "the password row opened no code screen";
        return Result::Failed;
    }
    step.shown = base::Text::format("%s: sent to %s; %s; the button reads %s", code->titleLabel->text().c_str(), code->phone.c_str(),
        noticeText().c_str(), code->codeButton->currentTitle().c_str());
    return Result::Passed;
}

// The code typed and "下一步": the password screen.
Result passwordScreen(WalkReader& r, Step& step)
{
    // Works from whichever code screen is on top, so the password change and the reset of a
    // forgotten password share it. The kept pointer is needed after the next screen has come, to
    // look at the countdown underneath.
    auto code = topAs<InputCodeViewController>(r.homeNavigation());
    if (!code) {
        step.shown = "no code screen";
        return Result::Failed;
    }
    if (!typeInto(r, *code->editeTextField, kSmsCode)) {
        step.shown = "the code field took no text";
        return Result::Failed;
    }
    r.tap(*code->rightItemButton);
    auto next = waitForTop<NewPasswordViewController>(r);
    if (!next) {
        step.shown = "the code was not accepted: " + noticeText();
        return Result::Failed;
    }
    // The code screen stays in the stack under the password screen, so its countdown has to be
    // stopped explicitly; one that ran on would be work for a hidden screen.
    if (code->countdown.isRunning()) {
        step.shown = "the countdown went on under the password screen";
        return Result::Failed;
    }
    step.shown = base::Text::format("%s for %s; %s", next->titleLabel->text().c_str(), next->phone.c_str(), next->tipsLabel->text().c_str());
    return Result::Passed;
}

// A new password typed and "完成": back on `opener`.
bool setPassword(WalkReader& r, Step& step, const std::shared_ptr<ui::ViewController>& opener, const char* password)
{
    // The opener is the settings for a change and the login screen for a reset. The wait compares
    // with that very screen, so stopping halfway, on the code screen for instance, counts as a
    // failure.
    auto next = topAs<NewPasswordViewController>(r.homeNavigation());
    if (!next) {
        step.shown = "no password screen";
        return false;
    }
    if (!typeInto(r, *next->editField, password)) {
        step.shown = "the password field took no text";
        return false;
    }
    r.tap(*next->rightItemButton);
    if (!r.waitFor([&] { return r.homeNavigation()->topViewController() == opener; })) {
        step.shown = "the road did not go back to its opener: " + noticeText();
        return false;
    }
    r.settleAfterPush();
    return true;
}

// Uses the settings that the favourites step opened last. The changed password is not tried in a
// login, as the forgotten-password steps replace it before anyone logs in again.
Result passwordChanged(WalkReader& r, Step& step)
{
    auto settings = walkState(r).settings.lock();
    if (!settings || !setPassword(r, step, settings, kChangedPassword))
        return Result::Failed;
    step.shown = "back on the settings; " + noticeText();
    return Result::Passed;
}

Result personCentre(WalkReader& r, Step& step)
{
    auto settings = walkState(r).settings.lock();
    if (!settings || topAs<PersonalSettingsViewController>(r.homeNavigation()) != settings) {
        step.shown = "not on the settings";
        return Result::Failed;
    }
    // Nothing to send: the settings close by their back arrow.
    r.tap(*settings->leftItemButton);
    auto home = homeOf(r.homeNavigation());
    if (!r.waitFor([&] { return r.homeNavigation()->topViewController() == home; })) {
        step.shown = "the settings stayed";
        return Result::Failed;
    }
    r.settleAfterPush();
    // No control of the app leads to the person centre: it opens as its scene would be opened.
    auto centre = ui::ScreenRegistry::shared()
                      .instantiateViewControllerAs<PersonCenterViewController>(MainStoryboard::name, PersonCenterViewController::kSceneId)
                      .object;
    if (!centre) {
        step.shown = "no person centre scene";
        return Result::Failed;
    }
    // The walk pushes the screen itself here, so what the step proves is that the scene builds and
    // shows, not that a touch leads to it.
    r.homeNavigation()->pushViewController(centre, true);
    // Compares with the instance just made, which also covers the null that waitForTop gives when
    // the screen never came.
    if (waitForTop<PersonCenterViewController>(r) != centre) {
        step.shown = "the person centre did not show";
        return Result::Failed;
    }
    walkState(r).centre = centre;
    step.shown = base::Text::format("%s; tab %s", centre->nameLabel->text().c_str(), centre->collectButton->isSelected() ? "收藏" : "跟帖");
    return Result::Passed;
}

Result centrePanel(WalkReader& r, Step& step)
{
    auto centre = walkState(r).centre.lock();
    if (!centre || topAs<PersonCenterViewController>(r.homeNavigation()) != centre) {
        step.shown = "no person centre";
        return Result::Failed;
    }
    r.tap(*centre->settingsButton);
    // The panel counts as dropped only when it exists, hangs in the window and has its top edge at
    // 0, so one still sliding in from above does not pass. The pointer may outlive the closing,
    // which is why logout looks at window() to see whether the panel has gone.
    if (!r.waitFor([&] { return centre->settingsView && centre->settingsView->window() && centre->settingsView->frame().minY() == 0; })) {
        step.shown = "the settings button dropped no panel";
        return Result::Failed;
    }
    r.settle();
    step.shown = base::Text::format("panel %.0f pt high", centre->settingsView->frame().height());
    return Result::Passed;
}

// "退出登录" at the foot of the settings, scrolled to by finger: the reader is logged out and
// the settings close onto `beneath`.
bool logOutOn(WalkReader& r, PersonalSettingsViewController& settings, const std::shared_ptr<ui::ViewController>& beneath, Step& step)
{
    auto& table = *settings.contentTableView;
    // The offset that brings the foot into view is the content's height less the visible height:
    // 1000 points of rows in a table 600 high scroll to 400.
    r.scrollTo(table, { 0, table.contentSize().height - table.bounds().height() });
    // The button may not exist before its part of the table has been shown, so the pointer is
    // tested after the scroll, and its reach before the tap.
    if (!settings.logoutButton || !r.reaches(*settings.logoutButton)) {
        step.shown = "the logout button is out of reach";
        return false;
    }
    r.tap(*settings.logoutButton);
    if (!r.waitFor([&] { return r.homeNavigation()->topViewController() == beneath; })) {
        step.shown = "the logout did not close the settings";
        return false;
    }
    r.settleAfterPush();
    // The login state is held in two places, the controller's flag and the stored reader. Both
    // have to be cleared, or half of the app would go on treating the reader as logged in.
    if (LoginedController::shareInstance().hasLogined() || LoginHttp::getActiveUser()) {
        step.shown = "the reader is still logged in";
        return false;
    }
    return true;
}

Result logout(WalkReader& r, Step& step)
{
    auto centre = walkState(r).centre.lock();
    if (!centre || !centre->settingsView) {
        step.shown = "no panel";
        return Result::Failed;
    }
    // A tap under the panel closes it.
    const ui::Rect window = r.app()->window()->bounds();
    // The point lies in the middle of the window, 40 points above its lower edge: y is 760 in a
    // window 800 high. A panel that reached down that far would take the tap itself.
    r.tap(ui::Point { window.midX(), window.maxY() - 40 });
    if (!r.waitFor([&] { return !centre->settingsView->window(); })) {
        step.shown = "the panel stayed";
        return Result::Failed;
    }
    r.tap(*centre->personSettingsButton);
    // A new settings screen, opened over the person centre. It is not put in the walk's state,
    // because it closes within this step, and it closes onto the centre rather than the home.
    auto settings = waitForTop<PersonalSettingsViewController>(r);
    if (!settings) {
        step.shown = "the person centre's button opened no settings";
        return Result::Failed;
    }
    if (!logOutOn(r, *settings, centre, step))
        return Result::Failed;
    step.shown = "logged out; the person centre names \"" + centre->nameLabel->text() + "\"";
    return Result::Passed;
}

Result forgottenPassword(WalkReader& r, Step& step)
{
    // The person centre has no back arrow: its home button leads home.
    if (auto centre = topAs<PersonCenterViewController>(r.homeNavigation())) {
        // Taken only when the person centre is on top, as the logout step of the walk leaves it;
        // from any other screen openFromDrawer finds its own way home.
        r.tap(*centre->homeButton);
        auto home = homeOf(r.homeNavigation());
        if (!r.waitFor([&] { return r.homeNavigation()->topViewController() == home; })) {
            step.shown = "the person centre's home button did not go home";
            return Result::Failed;
        }
        r.settleAfterPush();
    }
    auto login = openFromDrawer<LoginViewController>(r, "login screen", step.shown);
    if (!login)
        return Result::Failed;
    // passwordReset and loggedInAgain both require this same login screen to come back, so it is
    // remembered before other screens cover it.
    walkState(r).login = login;
    r.tap(*login->passButton);
    auto editor = waitForTop<ModifyPersonInfoViewController>(r);
    // The class that edits the nickname also takes the phone number here. The short circuit keeps
    // the editor from being read when none came, and both failures share one message.
    if (!editor || !typeInto(r, *editor->editeTextField, kSubscriberPhone)) {
        step.shown = "忘记密码 opened no number editor";
        return Result::Failed;
    }
    r.tap(*editor->rightItemButton);
    auto code = waitForTop<InputCodeViewController>(r);
    if (!code || !r.waitFor([&] { return code->countdown.isRunning(); })) {
        step.shown = code ? "no code was sent: " + noticeText() : "the editor opened no code screen";
        return Result::Failed;
    }
    step.shown = base::Text::format("%s → %s: sent to %s; %s", editor->titleLabel->text().c_str(), code->titleLabel->text().c_str(),
        code->phone.c_str(), code->codeButton->currentTitle().c_str());
    return Result::Passed;
}

Result passwordReset(WalkReader& r, Step& step)
{
    // Passes on the failure of the shared step with its text. On success the text is written anew
    // below, once the password is set and the login screen is back.
    if (Result shown = passwordScreen(r, step); shown != Result::Passed)
        return shown;
    auto login = walkState(r).login.lock();
    if (!login || !setPassword(r, step, login, kResetPassword))
        return Result::Failed;
    // A reset must not log anyone in: with a reader stored already, the next step could not show
    // that the new password works.
    if (LoginHttp::getActiveUser()) {
        step.shown = "the find road stored a reader";
        return Result::Failed;
    }
    step.shown = "back on the login screen; " + noticeText();
    return Result::Passed;
}

Result loggedInAgain(WalkReader& r, Step& step)
{
    auto login = walkState(r).login.lock();
    if (!login || topAs<LoginViewController>(r.homeNavigation()) != login) {
        step.shown = "no login screen";
        return Result::Failed;
    }
    // The notice of the reset goes first.
    r.waitFor([] { return noticeText().empty(); });
    if (!logIn(r, *login, kResetPassword, step))
        return Result::Failed;
    auto user = LoginHttp::getActiveUser();
    // The logout cleared the stored reader and the reset was seen to store none, so these values
    // came with the new login and show what the server kept. The area is compared as in editsSent,
    // with the same guard against an empty city.
    if (!user || user->nickname != kNickname || user->gender != 1 || user->city_name.empty()
        || !walkState(r).area.starts_with(user->city_name)) {
        step.shown = "the server did not keep the edits: " + describeUser(user);
        return Result::Failed;
    }
    step.shown = "logged in with the reset password; the server kept " + describeUser(user);
    return Result::Passed;
}

}

// For use outside this walk's own steps, with whatever reader is logged in, so the subscriber rows
// are not asked for. It ends with the favourites list on top.
Result openSettingsFavourites(WalkReader& r, Step& step)
{
    // Back on the home first, each screen dragged back (the reader's questions have no back button).
    if (!backTo(r, nullptr)) {
        step.shown = "not back on the home";
        return Result::Failed;
    }
    return favouritesOf(r, step, false);
}

// The order is part of the meaning: most entries start from the screen the one before left open,
// so moving or dropping one breaks those after it. The list is built at the first call and handed
// out by reference. Entries with a second function behave differently on the road, which has
// another reader and another way back.
const std::vector<AreaStep>& settingsSteps()
{
    static const std::vector<AreaStep> steps {
        { "subscriber login", subscriberLogin },
        // The road comes to the settings with the reader it logged in before.
        { "personal settings", openSettings, true, [](WalkReader& r, Step& step) { return openSettingsOf(r, step, false); } },
        { "nickname editor", nicknameEditor, true },
        { "nickname changed", nicknameChanged, true },
        { "gender", gender },
        { "area picker", areaPicker },
        { "area chosen", areaChosen },
        { "edits sent", editsSent },
        { "favourites row", favourites },
        { "code screen", codeScreen },
        { "password screen", passwordScreen },
        { "password changed", passwordChanged },
        { "person centre", personCentre },
        { "centre panel", centrePanel },
        // On the road, "退出登录" at the foot of the settings closes them onto the home.
        { "logout", logout, true, [](WalkReader& r, Step& step) {
             // The nickname's notice goes first, so that the picture shows the home.
             r.waitFor([] { return noticeText().empty(); });
             // Relies on the road having left the settings on top after the nickname change; the
             // same screen is looked up through the walk's state.
             auto settings = settingsOnTop(r, step);
             if (!settings || !logOutOn(r, *settings, homeOf(r.homeNavigation()), step))
                 return Result::Failed;
             // Reported as a fact and not judged here; logOutOn has already failed the step if the
             // login flag or the stored reader remained.
             step.facts.flags["logged in"] = AccountService::shared().isLoggedIn();
             step.shown = "logged out, back on the home";
             return Result::Passed;
         } },
        { "forgotten password", forgottenPassword },
        { "password reset", passwordReset },
        { "logged in again", loggedInAgain },
    };
    return steps;
}

// Built once from the same list that settingsSteps gives out, so a step added there joins this
// walk without a change here.
const WalkPart& settingsPart()
{
    static const WalkPart part {
        .name = "settings",
        .description = "the subscriber's personal settings: nickname, gender and area sent, favourites, the password changed by code, "
                       "the person centre and its panel, logout, and a forgotten password reset from the login screen",
        .steps = areaSteps(settingsSteps()),
        .afterLaunch = addLaunchScreenSteps,
    };
    return part;
}

}
