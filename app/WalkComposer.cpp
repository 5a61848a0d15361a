// The "composer" walk: the question channel's "我来提问" opens the composer; the reader chooses a
// category, attaches two photos from the album picker, previews one in the gallery and sends the
// question; then writes a second one, cancels, keeps it as a draft and finds it restored.

#include "app/WalkParts.h"
#include "app/WalkViews.h"

#include "Community/PostItemListViewController.h"
#include "Community/PostTieViewController.h"
#include "Model/Entity/AskCatsEntity.h"
#include "Model/Entity/ImageEntity.h"
#include "Model/Entity/NewsCatogoryEntity.h"
#include "Model/Request/LoginedController.h"
#include "News/Lists/HomeTableViewController.h"
#include "Shell/App/AppDelegate.h"
#include "Views/BadgeView.h"
#include "Views/MultipleSelectImageController.h"
#include "Views/PlexoPhotoScrollViewController.h"
#include "Views/ZelkAssetCell.h"
#include "platform/base/RunLoop.h"
#include "platform/base/Text.h"
#include "platform/ui/ActionSheet.h"
#include "platform/ui/Application.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/Notice.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/TableView.h"
#include "platform/ui/Window.h"

namespace walkpart {

namespace {

// The question channel's list, kept between the steps.
struct ComposerWalk {
    std::weak_ptr<HomeTableViewController> list;
};

// The controller the window's root presents, and what that one presents in turn: the top-most.
std::shared_ptr<ui::ViewController> topPresented(WalkReader& r)
{
    auto shown = r.app()->window()->rootViewController();
    while (shown && shown->presentedViewController())
        shown = shown->presentedViewController();
    return shown;
}

template <typename T>
std::shared_ptr<T> presentedAs(WalkReader& r)
{
    return std::dynamic_pointer_cast<T>(topPresented(r));
}

// The notice on the top-most window, where the composer shows its messages.
std::shared_ptr<ui::Notice> shownNotice()
{
    const auto& windows = ui::Application::shared().windows();
    return windows.empty() ? nullptr : ui::Notice::noticeOn(*windows.back());
}

std::shared_ptr<ui::Button> buttonTitled(const std::shared_ptr<ui::View>& root, const std::string& title)
{
    return walkviews::findView<ui::Button>(root, [&](const ui::Button& button) { return button.title() == title; });
}

// Taps "我来提问" on the question channel's bar and waits for the composer.
std::shared_ptr<PostTieViewController> tapAsk(WalkReader& r, Step& step)
{
    auto walk = r.slot<ComposerWalk>();
    auto list = walk ? walk->list.lock() : nullptr;
    auto ask = list && list->questionBar ? buttonTitled(list->questionBar, "我来提问") : nullptr;
    if (!ask) {
        step.shown = "no \"我来提问\" on the question bar";
        return nullptr;
    }
    const bool wasLoggedIn = LoginedController::shareInstance().hasLogined();
    r.tap(*ask);
    if (!logInWhenAsked(r, step, wasLoggedIn, "to ask a question"))
        return nullptr;
    if (!wasLoggedIn)
        r.tap(*ask);
    if (!r.waitFor([&r] { return bool(presentedAs<PostTieViewController>(r)); })) {
        step.shown = "\"我来提问\" opened no composer";
        return nullptr;
    }
    r.waitSeconds(ui::ViewController::presentationDuration + 0.1);
    return presentedAs<PostTieViewController>(r);
}

std::shared_ptr<PostTieViewController> composerOnTop(WalkReader& r, Step& step)
{
    auto composer = presentedAs<PostTieViewController>(r);
    if (!composer)
        step.shown = "the composer is not on top";
    return composer;
}

// Opens the picker with the album button and ticks the first `count` photos of its first row.
bool choosePhotos(WalkReader& r, PostTieViewController& composer, Step& step, size_t count)
{
    r.tap(*composer.albumButton);
    if (!r.waitFor([&r] { return bool(presentedAs<MultipleSelectImageController>(r)); })) {
        step.shown = "the album button opened no picker";
        return false;
    }
    r.waitSeconds(ui::ViewController::presentationDuration + 0.1);
    auto picker = presentedAs<MultipleSelectImageController>(r);
    if (!waitForPickerGrid(r, *picker, step))
        return false;
    for (size_t slot = 0; slot < count; ++slot) {
        auto row = std::dynamic_pointer_cast<ZelkAssetCell>(picker->contentTableView()->cellForRowAtIndexPath({ 0, 0 }));
        if (!row || !row->slots[slot].entity) {
            step.shown = base::Text::format("no photo %zu in the first row", slot + 1);
            return false;
        }
        r.tap(*row->slots[slot].imageViewButton);
        base::RunLoop::main().runUntilIdle();
    }
    if (picker->selectArray().size() != count) {
        step.shown = base::Text::format("%zu photos ticked", picker->selectArray().size());
        return false;
    }
    return true;
}

bool confirmPhotos(WalkReader& r, Step& step)
{
    auto picker = presentedAs<MultipleSelectImageController>(r);
    auto ok = picker ? buttonTitled(picker->view(), "确定") : nullptr;
    if (!ok) {
        step.shown = "no \"确定\" on the picker";
        return false;
    }
    r.tap(*ok);
    if (!r.waitFor([&r] { return bool(presentedAs<PostTieViewController>(r)); })) {
        step.shown = "the picker stayed";
        return false;
    }
    r.waitSeconds(ui::ViewController::presentationDuration + 0.1);
    return true;
}

std::string stripText(const PostTieViewController& composer)
{
    return base::Text::format("%zu photos, \"%s\", badge %s", composer.selectImageArray.size(),
        composer.attachTipsLabel->text().c_str(),
        composer.attachBadgeView && composer.attachBadgeView->badge() ? composer.attachBadgeView->badgeValue().value_or("").c_str() : "hidden");
}

// Taps `button` and waits until the choice sheet it asks with is up; false when none came.
bool tapForChoice(WalkReader& r, const ui::Button& button)
{
    r.tap(button);
    if (!r.waitFor([] { return !ui::Application::shared().visibleActionSheets().empty(); }))
        return false;
    r.waitSeconds(0.3);
    return true;
}

// The button titled `title` on the choice sheet shown, if any.
std::shared_ptr<ui::Button> sheetButton(const std::string& title)
{
    const auto& sheets = ui::Application::shared().visibleActionSheets();
    if (sheets.empty())
        return nullptr;
    for (const auto& button : sheets.front()->buttons())
        if (button->title() == title)
            return button;
    return nullptr;
}

// Taps the button that closes the composer and waits until it has gone.
bool tapClosingComposer(WalkReader& r, const ui::Button& button, Step& step)
{
    r.tap(button);
    if (!r.waitFor([&r] { return !presentedAs<PostTieViewController>(r); })) {
        step.shown = "the composer stayed open";
        return false;
    }
    r.waitSeconds(ui::ViewController::presentationDuration + 0.1);
    return true;
}

// A draft kept by an earlier day's reader opens in the composer: the reader throws it away
// ("取消", then "不保存") and asks again, to start from an empty composer.
std::shared_ptr<PostTieViewController> discardRestoredDraft(WalkReader& r, Step& step, std::shared_ptr<PostTieViewController> composer)
{
    if (!composer->drafEntity)
        return composer;
    auto cancel = composer->cancelButton;
    composer.reset();
    if (!tapForChoice(r, *cancel)) {
        step.shown = "a restored draft, and no choice after \"取消\"";
        return nullptr;
    }
    auto discard = sheetButton("不保存");
    if (!discard) {
        step.shown = "a restored draft, and no \"不保存\"";
        return nullptr;
    }
    if (!tapClosingComposer(r, *discard, step))
        return nullptr;
    composer = tapAsk(r, step);
    if (composer && composer->drafEntity) {
        step.shown = "the thrown-away draft came back";
        return nullptr;
    }
    return composer;
}

Result openComposer(WalkReader& r, Step& step)
{
    auto list = homeQuestionChannel(r, step);
    if (!list)
        return Result::Failed;
    r.slot<ComposerWalk>() = std::make_shared<ComposerWalk>(ComposerWalk { list });
    auto composer = tapAsk(r, step);
    if (!composer)
        return Result::Failed;
    const bool hadDraft = bool(composer->drafEntity);
    composer = discardRestoredDraft(r, step, composer);
    if (!composer)
        return Result::Failed;
    step.shown = base::Text::format("%scomposer open, category %s, keyboard %s", hadDraft ? "an earlier draft thrown away; " : "",
        composer->selectThread ? composer->selectThread->catname.c_str() : "none",
        composer->subjectTextView->isEditing() ? "on the subject" : "down");
    return composer->selectThread && composer->subjectTextView->isEditing() ? Result::Passed : Result::Failed;
}

Result categoryList(WalkReader& r, Step& step)
{
    auto composer = composerOnTop(r, step);
    if (!composer || !composer->threadButton) {
        step.shown = "no category chip";
        return Result::Failed;
    }
    r.tap(*composer->threadButton);
    if (!r.waitFor([&r] { return bool(presentedAs<PostItemListViewController>(r)); })) {
        step.shown = "the chip opened no category list";
        return Result::Failed;
    }
    r.waitSeconds(ui::ViewController::presentationDuration + 0.1);
    auto list = presentedAs<PostItemListViewController>(r);
    step.facts.counts["categories"] = int64_t(list->dataArray().size());
    step.shown = base::Text::format("%zu categories", list->dataArray().size());
    return list->dataArray().size() > 1 ? Result::Passed : Result::Failed;
}

Result categoryChosen(WalkReader& r, Step& step)
{
    auto list = presentedAs<PostItemListViewController>(r);
    if (!list || list->dataArray().size() < 2) {
        step.shown = "no category list on top";
        return Result::Failed;
    }
    const std::string wanted = list->dataArray()[1]->catname;
    if (!r.tapRow(*list->contentTableView(), { 0, 1 })) {
        step.shown = "the second category could not be tapped";
        return Result::Failed;
    }
    if (!r.waitFor([&r] { return bool(presentedAs<PostTieViewController>(r)); })) {
        step.shown = "the category list stayed";
        return Result::Failed;
    }
    r.waitSeconds(ui::ViewController::presentationDuration + 0.1);
    auto composer = presentedAs<PostTieViewController>(r);
    // The reader writes the question while the keyboard is up again.
    r.tap(*composer->subjectTextView);
    r.type("小区门口的路灯一直不亮");
    r.tap(*composer->contentTextView);
    r.type("晚上出行很不方便，希望有关部门尽快修一修。");
    r.waitSeconds(0.3);
    step.shown = base::Text::format("chip \"%s\", subject of %zu characters", composer->threadButton->title().c_str(),
        base::Text::length(composer->subjectTextView->text()));
    return composer->selectThread && composer->selectThread->catname == wanted && composer->threadButton->title() == wanted
            && !composer->contentTextView->text().empty()
        ? Result::Passed
        : Result::Failed;
}

Result albumPicker(WalkReader& r, Step& step)
{
    auto composer = composerOnTop(r, step);
    if (!composer)
        return Result::Failed;
    const int saved = addLibraryPhotos();
    if (!choosePhotos(r, *composer, step, 2))
        return Result::Failed;
    step.shown = base::Text::format("%d photos in the library, 2 ticked", saved);
    return Result::Passed;
}

Result photosAttached(WalkReader& r, Step& step)
{
    if (!confirmPhotos(r, step))
        return Result::Failed;
    auto composer = presentedAs<PostTieViewController>(r);
    step.shown = stripText(*composer);
    return composer->selectImageArray.size() == 2 && composer->tiles().size() == 3 && composer->attachBadgeView->badge()
        ? Result::Passed
        : Result::Failed;
}

Result photoPreviewed(WalkReader& r, Step& step)
{
    auto composer = composerOnTop(r, step);
    if (!composer || composer->tiles().empty())
        return Result::Failed;
    r.tap(*composer->tiles()[1]);
    if (!r.waitFor([&r] { return bool(presentedAs<PlexoPhotoScrollViewController>(r)); })) {
        step.shown = "the photo opened no gallery";
        return Result::Failed;
    }
    r.waitSeconds(0.3);
    auto gallery = presentedAs<PlexoPhotoScrollViewController>(r);
    step.shown = base::Text::format("photo %lld of %lld in the gallery", (long long)gallery->currentIndex() + 1, (long long)gallery->photoCount());
    return gallery->currentIndex() == 1 && gallery->photoCount() == 2 ? Result::Passed : Result::Failed;
}

Result galleryClosed(WalkReader& r, Step& step)
{
    auto window = r.app()->window();
    r.tap(ui::Point { window->bounds().midX(), window->bounds().midY() });
    if (!r.waitFor([&r] { return bool(presentedAs<PostTieViewController>(r)); })) {
        step.shown = "the gallery stayed";
        return Result::Failed;
    }
    r.waitSeconds(0.7);
    step.shown = "back on the composer";
    return Result::Passed;
}

Result questionSent(WalkReader& r, Step& step)
{
    auto composer = composerOnTop(r, step);
    if (!composer)
        return Result::Failed;
    auto send = composer->postButton;
    composer.reset();
    const size_t mark = r.traffic().ended();
    if (!tapClosingComposer(r, *send, step))
        return Result::Failed;
    // The photos reached the server before the question did.
    const auto upload = r.traffic().endedSince(mark, { "upload.php?type=image" });
    const auto question = r.traffic().endedSince(mark, { "ask.php", "m=question" });
    auto notice = shownNotice();
    step.shown = base::Text::format("upload %s, question %s; notice \"%s\"", upload ? upload->describe().c_str() : "not sent",
        question ? question->describe().c_str() : "not sent", notice ? notice->text().c_str() : "none");
    return upload && !upload->failed() && question && !question->failed() && notice && !notice->text().empty() ? Result::Passed
                                                                                                             : Result::Failed;
}

Result secondQuestionCancelled(WalkReader& r, Step& step)
{
    // The sent question's notice goes by itself first.
    r.waitFor([] { return !shownNotice(); });
    auto composer = tapAsk(r, step);
    if (!composer)
        return Result::Failed;
    if (!composer->selectImageArray.empty() || !composer->subjectTextView->text().empty()) {
        step.shown = "the composer did not open empty";
        return Result::Failed;
    }
    r.type("公交站牌的字看不清");
    if (!choosePhotos(r, *composer, step, 1) || !confirmPhotos(r, step))
        return Result::Failed;
    composer = presentedAs<PostTieViewController>(r);
    if (!tapForChoice(r, *composer->cancelButton)) {
        step.shown = "no choice after \"取消\"";
        return Result::Failed;
    }
    auto sheet = ui::Application::shared().visibleActionSheets().front();
    std::string titles;
    for (int i = 0; i < sheet->numberOfButtons(); ++i)
        titles += (i ? ", " : "") + sheet->buttonTitleAtIndex(i);
    step.shown = "asked: " + titles;
    return sheet->numberOfButtons() == 3 ? Result::Passed : Result::Failed;
}

Result draftSaved(WalkReader& r, Step& step)
{
    auto save = sheetButton("保存草稿");
    if (!save) {
        step.shown = "no choice sheet with \"保存草稿\"";
        return Result::Failed;
    }
    if (!tapClosingComposer(r, *save, step))
        return Result::Failed;
    step.shown = "the draft is kept; back on the question channel";
    return Result::Passed;
}

Result draftRestored(WalkReader& r, Step& step)
{
    auto composer = tapAsk(r, step);
    if (!composer)
        return Result::Failed;
    // The album button shows the restored photos' panel.
    r.tap(*composer->albumButton);
    r.waitSeconds(0.3);
    step.shown = base::Text::format("restored \"%s\", %s", composer->subjectTextView->text().c_str(), stripText(*composer).c_str());
    return composer->drafEntity && composer->subjectTextView->text() == "公交站牌的字看不清" && composer->selectImageArray.size() == 1
        ? Result::Passed
        : Result::Failed;
}

}

const std::vector<AreaStep>& composerSteps()
{
    // The road comes to the home's question channel page, then its "我来提问".
    static const std::vector<AreaStep> steps {
        { "composer opened", openComposer, true },
        { "category list", categoryList, true },
        { "category chosen", categoryChosen, true },
        { "album picker", albumPicker, true },
        { "photos attached", photosAttached, true },
        { "photo previewed", photoPreviewed },
        { "gallery closed", galleryClosed },
        { "question sent", questionSent, true },
        { "second question cancelled", secondQuestionCancelled },
        { "draft saved", draftSaved },
        { "draft restored", draftRestored },
    };
    return steps;
}

const WalkPart& composerPart()
{
    static const WalkPart part {
        .name = "composer",
        .description = "the question composer from the question channel: a category, two album photos previewed, a question sent, a second one kept as a draft and restored",
        .steps = areaSteps(composerSteps()),
    };
    return part;
}

}
