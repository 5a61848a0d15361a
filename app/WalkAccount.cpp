// The account: the login screen opened from the left drawer, its empty-field notice and a refused
// login; a new number registered without a name (the code sent, the countdown on its button) and
// the reader home and logged in; an article only for complete profiles, the profile completed
// through the area picker, and the article read.
//
// Every step acts by touch through the window and checks that the app acted.
#include "app/WalkParts.h"
#include "app/WalkViews.h"

#include "Account/AddInfoViewController.h"
#include "Account/LoginViewController.h"
#include "Account/ProfileFormBox.h"
#include "Account/RegistrationViewController.h"
#include "Model/Entity/LoginUnit.h"
#include "Model/Entity/NewsDetailUnit.h"
#include "Model/Request/HttpNewsDetail.h"
#include "Model/Request/LoginHttp.h"
#include "Model/Request/LoginedController.h"
#include "News/Detail/ArticleLoader.h"
#include "News/Detail/NewsDetailViewController.h"
#include "Shell/ChooseAreaModel.h"
#include "Shell/ChooseLocationViewController.h"
#include "Shell/LeftDrawerViewController.h"
#include "Shell/App/SidraController.h"
#include "Views/CommonActivityView.h"
#include "platform/base/RunLoop.h"
#include "platform/base/Text.h"
#include "platform/ui/Application.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Notice.h"
#include "platform/ui/TableView.h"
#include "platform/ui/TextField.h"
#include "platform/ui/Window.h"

#include <memory>
#include <string>

namespace walkpart {

using namespace walkviews;

// Walks the account screens by touch, one step after another, and judges each step by the screens,
// notices and stored user that result. accountPart lists the steps in the order they need: the
// login and registration screens, the new phone number and the pushed article pass from step to
// step in one AccountWalk kept in the reader's slot. A step checks that the screen it needs is
// there before acting on it, and leaves in step.shown either what it saw or why it failed. The
// small helpers read the notice on the top window, fill fields and wait.
std::string noticeText()
{
    auto window = ui::Application::shared().topWindow();
    auto notice = window ? ui::Notice::noticeOn(*window) : nullptr;
    // Empty stands alike for no window, no notice and a notice no longer showing, so a caller can
    // wait for a notice to go by testing for the empty string.
    return notice && notice->isShowing() ? notice->text() : std::string();
}

// Replaces whatever the field holds with `text`. False when the tap did not start editing, when
// typing failed, or when the field ended up with other text.
bool typeInto(WalkReader& r, ui::TextField& field, const std::string& text)
{
    r.tap(field);
    if (!field.isEditing())
        return false;
    // Old text goes first, one character at a time; otherwise what an earlier step or the app had
    // filled in would be joined to the new text and the comparison below would fail.
    while (!field.text().empty())
        field.deleteBackward();
    return r.type(text) && field.text() == text;
}

// Turns an outcome that did not succeed into the step's failure. Callers test succeeded() first,
// because every kind other than FailureShown is reported here as a missing answer. With `what` as
// "the registration" the reader sees "the registration failed: " and the notice, or "the
// registration: no answer within the step limit".
Result failedOn(Step& step, const WalkReader::Outcome& outcome, const std::string& what)
{
    if (outcome.kind == WalkReader::Outcome::Kind::FailureShown) {
        step.facts.texts["error"] = outcome.notice;
        step.shown = what + " failed: " + outcome.notice;
    } else {
        step.shown = what + ": no answer within the step limit";
    }
    return Result::Failed;
}

namespace {

// The demo server's text-message code and the article it keeps for complete profiles.
constexpr const char* kDemoSmsCode = "123456";
constexpr const char* kGatedArticle = "1901";
// Typed once, in registered(). The registration itself logs the reader in, so no later step here
// enters it again.
constexpr const char* kNewPassword = "walk5678";

// What one step leaves for the next. The shared pointers keep the screens alive after they leave
// the navigation stack, so comparing a kept screen with the top one cannot match a newer screen
// that reuses its address.
struct AccountWalk {
    std::shared_ptr<LoginViewController> login;
    std::shared_ptr<RegistrationViewController> registration;
    std::shared_ptr<NewsDetailViewController> article;
    // Set by registrationCode before it types the number, and compared by registered with the
    // phone of the stored user.
    std::string phone;
};

// Creates the AccountWalk on the first call and hands out the same one afterwards, so steps need
// no set-up of their own and what they write through the reference is seen by the next step.
AccountWalk& state(WalkReader& r)
{
    auto& kept = r.slot<AccountWalk>();
    if (!kept)
        kept = std::make_shared<AccountWalk>();
    return *kept;
}

// The notice showing on the top window, if any.
std::shared_ptr<ui::Notice> showingNotice()
{
    auto window = ui::Application::shared().topWindow();
    auto notice = window ? ui::Notice::noticeOn(*window) : nullptr;
    return notice && notice->isShowing() ? notice : nullptr;
}

// The text field under `root` whose placeholder is `placeholder`.
std::shared_ptr<ui::TextField> fieldWithPlaceholder(const std::shared_ptr<ui::View>& root, const std::string& placeholder)
{
    // The match is exact: a reworded placeholder leaves the field unfound, and the step that asked
    // for it fails.
    return findView<ui::TextField>(root, [&placeholder](const ui::TextField& field) { return field.placeholder() == placeholder; });
}

// Waits for a notice that says `text`.
bool waitForNotice(WalkReader& r, const std::string& text)
{
    return r.waitFor([&] { return noticeText() == text; });
}

// A number no account has yet: the demo server keeps its accounts as long as it runs.
std::string newPhone()
{
    const auto seconds = static_cast<long long>(base::RunLoop::main().clock().wallTime());
    // The last eight digits of the clock's seconds, padded with zeros, make an eleven-digit
    // number: 1700000005 leaves 5 and gives "13700000005". Two calls within one second give the
    // same number, and numbers come round again after 100000000 seconds.
    return base::Text::format("137%08lld", seconds % 100000000);
}

Result loginScreen(WalkReader& r, Step& step)
{
    auto navigation = r.homeNavigation();
    auto home = homeOf(navigation);
    auto drawer = r.app()->drawerController();
    auto left = drawer ? std::dynamic_pointer_cast<LeftDrawerViewController>(drawer->leftDrawerViewController()) : nullptr;
    if (!home || !left || !home->leftbutton) {
        step.shown = "no home screen with its drawer";
        return Result::Failed;
    }
    // The steps after this one tell a refused login and a finished registration apart by
    // hasLogined(), so they need a reader who starts logged out.
    if (LoginedController::shareInstance().hasLogined()) {
        step.shown = "a reader is logged in already";
        return Result::Failed;
    }
    r.tap(*home->leftbutton);
    if (!r.waitFor([&] { return drawer->openSide() == ui::DrawerSide::Left; })) {
        step.shown = "the list button opened no drawer";
        return Result::Failed;
    }
    r.settle();
    r.tap(*left->loginLabel);
    std::shared_ptr<LoginViewController> screen;
    // The assignment inside the condition keeps the found screen for use below. The drawer must be
    // closed as well, since the login screen can be on top of the navigation while the drawer is
    // still open.
    if (!r.waitFor([&] { return (screen = topAs<LoginViewController>(navigation)) && drawer->openSide() == ui::DrawerSide::None; })) {
        step.shown = "the drawer's " + left->loginLabel->text() + " opened no login screen";
        return Result::Failed;
    }
    r.settleAfterPush();
    state(r).login = screen;
    step.shown = base::Text::format("%s: %s / %s; %s, %s, %s", screen->titleLabel->text().c_str(),
        screen->loginNameTextFiled->placeholder().c_str(), screen->passWordTextFiled->placeholder().c_str(),
        screen->loginBtn->currentTitle().c_str(), screen->registerBtn->currentTitle().c_str(), screen->passButton->currentTitle().c_str());
    return Result::Passed;
}

Result emptyFields(WalkReader& r, Step& step)
{
    auto screen = state(r).login;
    // Compares with the very screen kept by loginScreen, so another login screen opened meanwhile
    // does not count.
    if (!screen || topAs<LoginViewController>(r.homeNavigation()) != screen) {
        step.shown = "no login screen";
        return Result::Failed;
    }
    // The mark is taken before the tap, so that only requests started from here on are looked at
    // below.
    const size_t asked = r.traffic().started();
    r.tap(*screen->loginBtn);
    if (!waitForNotice(r, "注册手机号不能为空")) {
        step.shown = "no notice of the empty number: " + noticeText();
        return Result::Failed;
    }
    // Looked at only after the notice has shown, when the app has dealt with the tap. Other
    // requests may start meanwhile; just those with "m=login" fail the step.
    if (r.traffic().startedSince(asked, { "m=login" })) {
        step.shown = "the empty form was sent";
        return Result::Failed;
    }
    step.facts.texts["notice"] = noticeText();
    step.shown = "notice " + noticeText() + "; nothing sent";
    return Result::Passed;
}

Result refusedLogin(WalkReader& r, Step& step)
{
    auto screen = state(r).login;
    if (!screen || topAs<LoginViewController>(r.homeNavigation()) != screen) {
        step.shown = "no login screen";
        return Result::Failed;
    }
    // The empty-field notice goes first.
    r.waitFor([] { return noticeText().empty(); });
    // typeInto clears each field first, so the step does not depend on what the fields held. The
    // step expects this pair to be refused; a login that went through is caught below.
    if (!typeInto(r, *screen->loginNameTextFiled, "13900000001") || !typeInto(r, *screen->passWordTextFiled, "wrong-password")) {
        step.shown = "the fields took no text";
        return Result::Failed;
    }
    r.tap(*screen->loginBtn);
    // Both halves are needed: the title alone may still be the one from before the tap, and a
    // notice alone does not show that the button is back to its resting title. An old notice would
    // satisfy the second half, which is why it is waited out before the tap.
    if (!r.waitFor([&] { return screen->loginBtn->currentTitle() == "点击登录" && !noticeText().empty(); })) {
        step.shown = "the login button reads " + screen->loginBtn->currentTitle();
        return Result::Failed;
    }
    if (LoginedController::shareInstance().hasLogined() || topAs<LoginViewController>(r.homeNavigation()) != screen) {
        step.shown = "a refused login logged the reader in";
        return Result::Failed;
    }
    // The busy overlay fades out and takes the touches until it has gone.
    r.waitFor([&] { return !findView<CommonActivityView>(screen->view(), [](const CommonActivityView&) { return true; }); });
    step.facts.texts["notice"] = noticeText();
    step.facts.texts["button"] = screen->loginBtn->currentTitle();
    step.shown = "notice " + noticeText() + "; button " + screen->loginBtn->currentTitle();
    return Result::Passed;
}

// Opens the registration from the login screen, types a new number and asks for the code. The
// registration screen stays open with the number filled in for registered().
Result registrationCode(WalkReader& r, Step& step)
{
    auto screen = state(r).login;
    auto navigation = r.homeNavigation();
    if (!screen || topAs<LoginViewController>(navigation) != screen) {
        step.shown = "no login screen";
        return Result::Failed;
    }
    r.tap(*screen->registerBtn);
    std::shared_ptr<RegistrationViewController> registration;
    if (!r.waitFor([&] { return bool(registration = topAs<RegistrationViewController>(navigation)); })) {
        step.shown = "the register button opened no registration";
        return Result::Failed;
    }
    r.settleAfterPush();
    state(r).registration = registration;
    state(r).phone = newPhone();
    auto phone = fieldWithPlaceholder(registration->view(), "请输入注册手机号");
    if (!phone || !typeInto(r, *phone, state(r).phone)) {
        step.shown = "the number field took no text";
        return Result::Failed;
    }
    // Found by its title now and held by pointer from here on, because the title turns into the
    // count and a later search for these words would miss it.
    auto button = findView<ui::Button>(registration->view(), [](const ui::Button& code) { return code.currentTitle() == "发送验证码"; });
    if (!button) {
        step.shown = "no \"发送验证码\" button";
        return Result::Failed;
    }
    // The code's notice, then the button's first second ("发送验证码") and its count; a failure
    // shows its notice without the countdown (while it runs, the button takes no touches).
    const auto outcome = r.actAndAwait([&] { r.tap(*button); }, [&] { return !button->isUserInteractionEnabled() && showingNotice(); });
    if (!outcome.succeeded())
        return failedOn(step, outcome, "the code request");
    // Kept at once, since the notice may be gone by the time the waits for the countdown end.
    const std::string notice = noticeText();
    // The count is seen at its start first, so that the wait after it can tell a moving count, for
    // example "119", from one that stands still.
    if (!r.waitFor([&] { return button->currentTitle() == "120"; })) {
        step.shown = "the code button reads " + button->currentTitle();
        return Result::Failed;
    }
    r.waitFor("the code button to count down", [&] { return button->currentTitle() != "120"; });
    step.facts.texts["notice"] = notice;
    step.facts.texts["code button"] = button->currentTitle();
    step.shown = base::Text::format("%s; %s; the code button reads %s", state(r).phone.c_str(), notice.c_str(), button->currentTitle().c_str());
    return Result::Passed;
}

// Goes on from the screen registrationCode left, where the number is already typed; only the code
// and the password are added before the form is sent.
Result registered(WalkReader& r, Step& step)
{
    auto& walk = state(r);
    auto registration = walk.registration;
    auto navigation = r.homeNavigation();
    if (!registration || topAs<RegistrationViewController>(navigation) != registration) {
        step.shown = "no registration screen";
        return Result::Failed;
    }
    auto code = fieldWithPlaceholder(registration->view(), "输入手机验证码");
    auto password = fieldWithPlaceholder(registration->view(), "请设置您的登录密码");
    // The null tests come first, so a field that was not found is never dereferenced. The code is
    // typed before the password, and the first failure ends the typing.
    if (!code || !password || !typeInto(r, *code, kDemoSmsCode) || !typeInto(r, *password, kNewPassword)) {
        step.shown = "the code and password fields took no text";
        return Result::Failed;
    }
    // The keyboard closed by a tap on the background, so that the register button shows.
    r.tap(ui::Point { 160, 64 + 7 });
    r.settle();
    auto submit = findView<ui::Button>(registration->view(), [](ui::Button& button) { return button.currentTitle() == "注册账号"; });
    if (!submit || !r.reaches(*submit)) {
        step.shown = "the register button is out of reach";
        return Result::Failed;
    }
    auto home = homeOf(navigation);
    // Success needs both the home screen on top and a logged-in reader; either one alone leaves
    // the wait running until a failure shows or the time is up.
    const auto outcome = r.actAndAwait([&] { r.tap(*submit); },
        [&] { return navigation->topViewController() == home && LoginedController::shareInstance().hasLogined(); });
    if (!outcome.succeeded())
        return failedOn(step, outcome, "the registration");
    r.settleAfterPush();
    auto user = LoginHttp::getActiveUser();
    // Being logged in does not say as whom, so the stored user's phone is compared with the number
    // made for this walk.
    if (!user || user->phone != walk.phone) {
        step.shown = "the stored user is not the new number";
        return Result::Failed;
    }
    step.shown = base::Text::format("home, logged in as %s (uid %d, no name); %s", user->phone.c_str(), user->uid, noticeText().c_str());
    return Result::Passed;
}

// Relies on registered() having just logged in an account without a name: the app is expected to
// answer the article with the profile screen, which this step waits for.
Result gatedArticle(WalkReader& r, Step& step)
{
    auto navigation = r.homeNavigation();
    auto home = homeOf(navigation);
    if (!home || navigation->topViewController() != home) {
        step.shown = "not on the home screen";
        return Result::Failed;
    }
    // An article outside the lists, as a link or a message opens it.
    auto article = std::make_shared<NewsDetailViewController>();
    // Set before the push, so the article's id is in place when the screen comes up.
    article->inputs.strId = kGatedArticle;
    article->setHidesBottomBarWhenPushed(true);
    navigation->pushViewController(article, true);
    // Kept because the profile screen now covers it; profileCompleted must recognise this same
    // article when it is on top again.
    state(r).article = article;
    std::shared_ptr<AddInfoViewController> profile;
    if (!r.waitFor([&] { return bool(profile = topAs<AddInfoViewController>(navigation)); })) {
        step.shown = "the article asked for no profile";
        return Result::Failed;
    }
    r.settleAfterPush();
    // With the home as the lowest screen the count is 3: home, article and profile.
    step.shown = base::Text::format("%s over the article; %zu screens", profile->titleLabel->text().c_str(), navigation->viewControllers().size());
    return Result::Passed;
}

// Fills in the name and the area and leaves the profile form open, unsent, for profileCompleted.
Result profileArea(WalkReader& r, Step& step)
{
    auto navigation = r.homeNavigation();
    auto profile = topAs<AddInfoViewController>(navigation);
    if (!profile || !profile->form) {
        step.shown = "no profile form";
        return Result::Failed;
    }
    if (!typeInto(r, *profile->form->nameField, "林小满")) {
        step.shown = "the name field took no text";
        return Result::Failed;
    }
    r.tap(*profile->form->areaButton);
    std::shared_ptr<ChooseLocationViewController> picker;
    // An open picker is not enough: its cities must have arrived, or there would be no first row
    // to tap.
    if (!r.waitFor([&] { return (picker = topAs<ChooseLocationViewController>(navigation)) && picker->model && !picker->model->leftArray.empty(); })) {
        step.shown = "the area button opened no picker with cities";
        return Result::Failed;
    }
    r.settleAfterPush();
    // A reference into the picker; the local shared pointer keeps the picker alive even after a
    // choice has closed it, so the waits below may still read it.
    auto& model = *picker->model;
    r.tapRow(*picker->leftTable, { 0, 0 });
    // A city without counties answers at once; another shows its counties, of which the first.
    if (topAs<ChooseLocationViewController>(navigation) == picker
        && r.waitFor([&] { return !model.counties().empty() || navigation->topViewController() == profile; })
        && navigation->topViewController() == picker)
        r.tapRow(*picker->rightTable, { 0, 0 });
    // The profile on top shows only that the picker closed; the filled city shows that it handed a
    // choice back.
    if (!r.waitFor([&] { return navigation->topViewController() == profile; }) || profile->city.empty()) {
        step.shown = "the picker gave back no area";
        return Result::Failed;
    }
    r.settleAfterPush();
    step.shown = "area " + profile->form->areaLabel->text();
    return Result::Passed;
}

// Adds the department and position to the name and area from profileArea, submits the form and
// waits for the article underneath to load.
Result profileCompleted(WalkReader& r, Step& step)
{
    auto navigation = r.homeNavigation();
    auto profile = topAs<AddInfoViewController>(navigation);
    auto article = state(r).article;
    if (!profile || !article) {
        step.shown = "no profile form";
        return Result::Failed;
    }
    if (!typeInto(r, *profile->form->departField, "岱川日报社区部") || !typeInto(r, *profile->form->positionField, "编辑")) {
        step.shown = "the work fields took no text";
        return Result::Failed;
    }
    // The keyboard closed by a tap beside the form, so that the submit button shows.
    r.tap(ui::Point { 160, 64 + 55 });
    r.settle();
    auto submit = findView<ui::Button>(profile->contentTableView, [](ui::Button& button) { return button.currentTitle() == "提交"; });
    // Finding the button is not enough, as it may lie outside the visible part of the table or
    // under something else; a tap is sent only when it can be reached.
    if (!submit || !r.reaches(*submit)) {
        step.shown = "the submit button is out of reach";
        return Result::Failed;
    }
    r.tap(*submit);
    // The profile screen closes and the article asks again, now answered with its text.
    const auto reloaded = [&] {
        // Asked for afresh on every poll, because the article may have no loader yet or may
        // replace its request when it asks again.
        const auto sent = article->loader() ? article->loader()->request() : nullptr;
        // All parts must hold together: the article is uncovered, it has content, and its current
        // request was answered by the server rather than from a stored copy.
        return navigation->topViewController() == article && article->ndUnit() && sent && sent->fromServer;
    };
    if (!r.waitFor(reloaded)) {
        step.shown = "the article did not reload: " + noticeText();
        return Result::Failed;
    }
    r.settleAfterPush();
    auto user = LoginHttp::getActiveUser();
    step.facts.texts["article"] = article->ndUnit()->title;
    // Empty when no user is stored. The step is judged by the article's reload; the stored profile
    // is only reported here and in the line shown.
    step.facts.texts["stored name"] = user ? user->realname : std::string();
    step.shown = base::Text::format("%s; stored %s, %s %s, %s, %s", article->ndUnit()->title.c_str(), user ? user->realname.c_str() : "nobody",
        user ? user->city_name.c_str() : "", user ? user->county_name.c_str() : "", user ? user->department.c_str() : "", user ? user->job.c_str() : "");
    return Result::Passed;
}

}

// The table is built on the first call and lives until the program ends, so the returned reference
// stays valid. Keep the steps in this order: each one starts from the screen, login state or kept
// values that earlier ones leave behind.
const WalkPart& accountPart()
{
    static const WalkPart part {
        .name = "account",
        .description = "the login screen from the left drawer, an empty form and a refused login, a new number registered and logged in, "
                       "an article for complete profiles, the profile completed through the area picker and the article read",
        .steps = {
            { "login screen", loginScreen },
            { "empty fields", emptyFields },
            { "refused login", refusedLogin },
            { "registration code", registrationCode },
            { "registered", registered },
            { "gated article", gatedArticle },
            { "profile area", profileArea },
            { "profile completed", profileCompleted },
        },
        .afterLaunch = addLaunchScreenSteps,
    };
    return part;
}

}
