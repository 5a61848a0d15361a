// The "composer" walk: the question channel's "我来提问" opens the composer; the reader chooses a
// category, attaches two photos from the album picker, previews one in the gallery and sends the
// question; then writes a second one, cancels, keeps it as a draft and finds it restored.

#include "app/WalkParts.h"
#include "app/WalkViews.h"

#include "Community/PostItemListViewController.h"
#include "Community/PostSelectImageView.h"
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
#include "platform/ui/TextView.h"
#include "platform/ui/Window.h"

namespace walkpart {

namespace {

// The question channel's list, kept between the steps.
struct ComposerWalk {
    // The walk does not keep the list alive. tapAsk locks this pointer on each use and reports an
    // expired list the same way as a missing button.
    std::weak_ptr<HomeTableViewController> list;
};

// The controller the window's root presents, and what that one presents in turn: the top-most.
std::shared_ptr<ui::ViewController> topPresented(WalkReader& r)
{
    // Follows the chain of presented controllers to its end. With nothing presented the root
    // itself comes back, and with no root the result is null.
    auto shown = r.app()->window()->rootViewController();
    while (shown && shown->presentedViewController())
        shown = shown->presentedViewController();
    return shown;
}

// Null when the top-most controller is of another type. The steps wait on this in both directions:
// a non-null result means the screen has come up, or that whatever covered it has gone, and a null
// one means it is no longer on top.
template <typename T>
std::shared_ptr<T> presentedAs(WalkReader& r)
{
    return std::dynamic_pointer_cast<T>(topPresented(r));
}

// The notice on the top-most window, where the composer shows its messages.
std::shared_ptr<ui::Notice> shownNotice()
{
    // The last window in the list is taken as the top-most. The empty check has to come first,
    // because back() on an empty list is undefined.
    const auto& windows = ui::Application::shared().windows();
    return windows.empty() ? nullptr : ui::Notice::noticeOn(*windows.back());
}

// The title must match exactly, and null means no such button. Callers test for null before they
// tap.
std::shared_ptr<ui::Button> buttonTitled(const std::shared_ptr<ui::View>& root, const std::string& title)
{
    return walkviews::findView<ui::Button>(root, [&](const ui::Button& button) { return button.title() == title; });
}

// The picture strip's tiles under `root`, in their order along it.
std::vector<std::shared_ptr<PostSelectImageView>> stripTiles(const std::shared_ptr<ui::View>& root)
{
    // Takes in tiles of every type, so the result can be longer than the number of photos. seen()
    // counts the photos by their type.
    return walkviews::findViews<PostSelectImageView>(root, [](const PostSelectImageView&) { return true; });
}

// The composer's controls as the reader finds them on its screen.
struct ComposerSeen {
    // These pointers lead to the live controls, so text read through them later is current. Which
    // control was found, and the photo count, date from the moment seen() ran.
    std::shared_ptr<ui::TextView> subject; // the first text view: the question's subject
    std::shared_ptr<ui::TextView> description;
    std::shared_ptr<ui::Button> cancel;
    std::shared_ptr<ui::Button> send;
    std::shared_ptr<ui::Button> album; // the tool bar's album button, by its tag
    std::shared_ptr<ui::Button> chip; // the chosen category, beside the hidden "问题类型"
    std::shared_ptr<ui::Label> tips; // the picture panel's "已选…" line
    std::shared_ptr<BadgeView> badge; // the count on the album button
    // Counts tiles of type 0. A strip with two photos attached has three tiles, and this is 2.
    size_t photos = 0; // the picture strip's photo tiles

    // The restored draft shows as a subject, a description or photos in a composer just opened.
    bool holdsDraft() const
    {
        // The category is left out on purpose: an empty composer is expected to open with one
        // already chosen, so a chip says nothing about a draft.
        return (subject && !subject->text().empty()) || (description && !description->text().empty()) || photos > 0;
    }
    // An empty string stands for no chip, so a step that needs a chip tests the pointer as well.
    std::string category() const { return chip ? chip->title() : std::string(); }
};

// Searches the composer's view afresh on each call. Call it again after anything that changes the
// strip, the chip or the badge, since an earlier result keeps its old count and its old choice of
// controls.
ComposerSeen seen(PostTieViewController& composer)
{
    using walkviews::findView;
    const auto root = composer.view();
    ComposerSeen found;
    found.subject = findView<ui::TextView>(root, [](const ui::TextView&) { return true; });
    // The first text view that is not the subject, so the subject has to be found before this
    // line. With a single text view on the screen the description stays null.
    found.description = findView<ui::TextView>(root, [&found](const ui::TextView& view) { return &view != found.subject.get(); });
    found.cancel = buttonTitled(root, "取消");
    found.send = buttonTitled(root, "发送");
    // Null both when no view carries the tag and when the tagged view is not a button.
    found.album = std::dynamic_pointer_cast<ui::Button>(root->viewWithTag(PostTieViewController::kAlbumTag));
    // The chip's title varies with the category, so it is known by its place: a visible button
    // whose frame starts at x 16 and is 28 high. These are exact comparisons; a change to the
    // composer's layout has to be matched here, or openComposer reports the category as "none" and
    // fails.
    found.chip = findView<ui::Button>(root, [](const ui::Button& button) {
        return !button.isHidden() && button.frame().minX() == 16 && button.frame().height() == 28 && button.title() != "问题类型";
    });
    // Matched by its beginning, because the rest of the line varies.
    found.tips = findView<ui::Label>(root, [](const ui::Label& label) { return label.text().starts_with("已选"); });
    found.badge = findView<BadgeView>(root, [](const BadgeView&) { return true; });
    // The comparison adds 1 for a tile of type 0 and 0 for any other.
    for (const auto& tile : stripTiles(root))
        found.photos += tile->type == 0;
    return found;
}

// Taps "我来提问" on the question channel's bar and waits for the composer.
std::shared_ptr<PostTieViewController> tapAsk(WalkReader& r, Step& step)
{
    // The slot is filled by openComposer, so that step has to run before any other use of this
    // function.
    auto walk = r.slot<ComposerWalk>();
    auto list = walk ? walk->list.lock() : nullptr;
    auto ask = list && list->questionBar ? buttonTitled(list->questionBar, "我来提问") : nullptr;
    if (!ask) {
        step.shown = "no \"我来提问\" on the question bar";
        return nullptr;
    }
    // Read before the tap, because the tap can lead to a log-in, after which the answer would be
    // different.
    const bool wasLoggedIn = LoginedController::shareInstance().hasLogined();
    r.tap(*ask);
    if (!logInWhenAsked(r, step, wasLoggedIn, "to ask a question"))
        return nullptr;
    // For a reader who was not logged in, the first tap went to the log-in, so the question is
    // asked again.
    if (!wasLoggedIn)
        r.tap(*ask);
    if (!r.waitFor([&r] { return bool(presentedAs<PostTieViewController>(r)); })) {
        step.shown = "\"我来提问\" opened no composer";
        return nullptr;
    }
    r.settle();
    // Looked up again after settling, so this is the controller on top now. It can be null, and
    // callers check for that.
    return presentedAs<PostTieViewController>(r);
}

// Sets the step's message on failure, so a caller can return Failed at once when it gets null.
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
    // On success the picker is left open with the photos ticked; confirmPhotos has to follow to
    // bring the composer back.
    auto album = seen(composer).album;
    if (!album) {
        step.shown = "no album button on the composer";
        return false;
    }
    r.tap(*album);
    if (!r.waitFor([&r] { return bool(presentedAs<MultipleSelectImageController>(r)); })) {
        step.shown = "the album button opened no picker";
        return false;
    }
    r.settle();
    auto picker = presentedAs<MultipleSelectImageController>(r);
    if (!waitForPickerGrid(r, *picker, step))
        return false;
    // `count` must not exceed the slots of one row, since the index goes straight into the row's
    // slots. The callers pass 1 and 2.
    for (size_t slot = 0; slot < count; ++slot) {
        // The cell is fetched again for each slot, so a table that reloads after a tap does not
        // leave an old cell in use.
        auto row = std::dynamic_pointer_cast<ZelkAssetCell>(picker->contentTableView()->cellForRowAtIndexPath({ 0, 0 }));
        // A slot without an entity holds no photo. The message counts from one: slot 0 missing
        // reads "no photo 1".
        if (!row || !row->slots[slot].entity) {
            step.shown = base::Text::format("no photo %zu in the first row", slot + 1);
            return false;
        }
        r.tap(*row->slots[slot].imageViewButton);
        // Lets the work queued by the tap run before the next cell is looked up and before the
        // selection is counted.
        base::RunLoop::main().runUntilIdle();
    }
    // Checks the picker's own selection, which catches a tap that landed but ticked nothing.
    if (picker->selectArray().size() != count) {
        step.shown = base::Text::format("%zu photos ticked", picker->selectArray().size());
        return false;
    }
    return true;
}

// Expects the picker that choosePhotos left on top. When it returns true the composer is top-most
// again, and callers fetch it anew.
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
    r.settle();
    return true;
}

// Records the strip in the step's facts and returns the same state as text for its message. It
// takes its own fresh look at the composer, so call it after the taps whose effect is to be
// reported.
std::string stripText(PostTieViewController& composer, WalkFacts& facts)
{
    const auto shown = seen(composer);
    facts.counts["photos"] = int64_t(shown.photos);
    facts.texts["tips"] = shown.tips ? shown.tips->text() : std::string();
    // The fact is empty when there is no badge, when it is not showing, or when it has no value.
    // The returned text says "hidden" for the first two.
    facts.texts["badge"] = shown.badge && shown.badge->badge() ? shown.badge->badgeValue().value_or("") : std::string();
    return base::Text::format("%zu photos, \"%s\", badge %s", shown.photos, shown.tips ? shown.tips->text().c_str() : "",
        shown.badge && shown.badge->badge() ? shown.badge->badgeValue().value_or("").c_str() : "hidden");
}

// Taps `button` and waits until the choice sheet it asks with is up; false when none came.
bool tapForChoice(WalkReader& r, const ui::Button& button)
{
    // No choice sheet may be up before the tap, because one that is already visible would end the
    // wait at once.
    r.tap(button);
    if (!r.waitFor([] { return !ui::Application::shared().visibleActionSheets().empty(); }))
        return false;
    r.settle();
    return true;
}

// The button titled `title` on the choice sheet shown, if any.
std::shared_ptr<ui::Button> sheetButton(const std::string& title)
{
    // Looks at the first visible sheet. Null covers both no sheet and no button with exactly this
    // title, so callers give one message for both.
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
    // The composer counts as gone once it is not the top-most controller, so `button` has to be
    // one that closes it and not one that opens a screen over it.
    r.tap(button);
    if (!r.waitFor([&r] { return !presentedAs<PostTieViewController>(r); })) {
        step.shown = "the composer stayed open";
        return false;
    }
    r.settle();
    return true;
}

// A draft kept by an earlier day's reader opens in the composer: the reader throws it away
// ("取消", then "不保存") and asks again, to start from an empty composer.
std::shared_ptr<PostTieViewController> discardRestoredDraft(WalkReader& r, Step& step, std::shared_ptr<PostTieViewController> composer)
{
    if (!seen(*composer).holdsDraft())
        return composer;
    // The button is held by its own pointer, so it stays valid after `composer` is reset. That
    // variable is used again below for the new composer.
    auto cancel = seen(*composer).cancel;
    composer.reset();
    if (!cancel || !tapForChoice(r, *cancel)) {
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
    // A second composer shows whether the draft was really dropped. If it comes back the step
    // fails here instead of trying again.
    composer = tapAsk(r, step);
    if (composer && seen(*composer).holdsDraft()) {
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
    // Stored before tapAsk, which reads the list from this slot. The later questions reach the
    // same list through it.
    r.slot<ComposerWalk>() = std::make_shared<ComposerWalk>(ComposerWalk { list });
    auto composer = tapAsk(r, step);
    if (!composer)
        return Result::Failed;
    // Read before the draft is thrown away: the composer that replaces this one is empty and could
    // no longer tell.
    const bool hadDraft = seen(*composer).holdsDraft();
    composer = discardRestoredDraft(r, step, composer);
    if (!composer)
        return Result::Failed;
    const auto shown = seen(*composer);
    const bool typing = shown.subject && shown.subject->isEditing();
    step.facts.flags["draft thrown away"] = hadDraft;
    step.facts.texts["category"] = shown.chip ? shown.category() : std::string();
    step.facts.flags["keyboard on the subject"] = typing;
    step.shown = base::Text::format("%scomposer open, category %s, keyboard %s", hadDraft ? "an earlier draft thrown away; " : "",
        shown.chip ? shown.category().c_str() : "none", typing ? "on the subject" : "down");
    // Passing needs a category already chosen and the subject being edited.
    // secondQuestionCancelled relies on that focus when it types without tapping a field.
    return shown.chip && typing ? Result::Passed : Result::Failed;
}

Result categoryList(WalkReader& r, Step& step)
{
    auto composer = composerOnTop(r, step);
    // A composer that is not on top also ends here, and its message gives way to "no category
    // chip".
    auto chip = composer ? seen(*composer).chip : nullptr;
    if (!chip) {
        step.shown = "no category chip";
        return Result::Failed;
    }
    r.tap(*chip);
    if (!r.waitFor([&r] { return bool(presentedAs<PostItemListViewController>(r)); })) {
        step.shown = "the chip opened no category list";
        return Result::Failed;
    }
    r.settle();
    auto list = presentedAs<PostItemListViewController>(r);
    step.facts.counts["categories"] = int64_t(list->dataArray().size());
    step.shown = base::Text::format("%zu categories", list->dataArray().size());
    // More than one is required because the next step picks the second row. The list is left open
    // for it.
    return list->dataArray().size() > 1 ? Result::Passed : Result::Failed;
}

Result categoryChosen(WalkReader& r, Step& step)
{
    auto list = presentedAs<PostItemListViewController>(r);
    if (!list || list->dataArray().size() < 2) {
        step.shown = "no category list on top";
        return Result::Failed;
    }
    // Copied before the tap, since the list closes with it. Index 1 of the data is row 1 of
    // section 0, the row tapped below.
    const std::string wanted = list->dataArray()[1]->catname;
    if (!r.tapRow(*list->contentTableView(), { 0, 1 })) {
        step.shown = "the second category could not be tapped";
        return Result::Failed;
    }
    if (!r.waitFor([&r] { return bool(presentedAs<PostTieViewController>(r)); })) {
        step.shown = "the category list stayed";
        return Result::Failed;
    }
    r.settle();
    auto composer = presentedAs<PostTieViewController>(r);
    const auto fields = seen(*composer);
    if (!fields.subject || !fields.description) {
        step.shown = "no subject and description on the composer";
        return Result::Failed;
    }
    // The reader writes the question while the keyboard is up again.
    r.tap(*fields.subject);
    r.type("小区门口的路灯一直不亮");
    r.tap(*fields.description);
    r.type("晚上出行很不方便，希望有关部门尽快修一修。");
    r.settle();
    // Looked up again for the chip as it stands after the typing. `fields` still serves for the
    // texts, which are read through the live views.
    const auto shown = seen(*composer);
    step.facts.texts["chip"] = shown.category();
    // The subject typed above has 11 characters, which take 33 bytes in UTF-8, so the fact goes
    // through Text::length and not size().
    step.facts.counts["subject characters"] = int64_t(base::Text::length(fields.subject->text()));
    step.shown = base::Text::format("chip \"%s\", subject of %zu characters", shown.category().c_str(), base::Text::length(fields.subject->text()));
    // The chip has to carry the name read from the list before the tap; a chip that merely exists
    // is not enough.
    return shown.chip && shown.category() == wanted && !fields.description->text().empty() ? Result::Passed : Result::Failed;
}

Result albumPicker(WalkReader& r, Step& step)
{
    auto composer = composerOnTop(r, step);
    if (!composer)
        return Result::Failed;
    // Added before the album button is tapped, so that the picker has photos to show when it
    // opens.
    const int saved = addLibraryPhotos();
    if (!choosePhotos(r, *composer, step, 2))
        return Result::Failed;
    step.facts.counts["library photos"] = saved;
    step.shown = base::Text::format("%d photos in the library, 2 ticked", saved);
    return Result::Passed;
}

Result photosAttached(WalkReader& r, Step& step)
{
    // Takes over the picker that albumPicker left open with two photos ticked.
    if (!confirmPhotos(r, step))
        return Result::Failed;
    auto composer = presentedAs<PostTieViewController>(r);
    step.shown = stripText(*composer, step.facts);
    const auto shown = seen(*composer);
    // Two photos make three tiles, because the strip also holds one that is not of type 0. A strip
    // that shows the photos without that tile, or without the badge, fails.
    return shown.photos == 2 && stripTiles(composer->view()).size() == 3 && shown.badge && shown.badge->badge() ? Result::Passed
                                                                                                              : Result::Failed;
}

Result photoPreviewed(WalkReader& r, Step& step)
{
    auto composer = composerOnTop(r, step);
    const auto tiles = composer ? stripTiles(composer->view()) : std::vector<std::shared_ptr<PostSelectImageView>>();
    // Guards the access to tiles[1] below. An absent composer gives an empty list and ends here
    // too, with the message composerOnTop has set.
    if (tiles.size() < 2)
        return Result::Failed;
    // The second photo is tapped rather than the first, so that a gallery which ignores the tapped
    // tile and opens at index 0 is caught. The expected index is 1, shown as "photo 2 of 2".
    r.tap(*tiles[1]);
    if (!r.waitFor([&r] { return bool(presentedAs<PlexoPhotoScrollViewController>(r)); })) {
        step.shown = "the photo opened no gallery";
        return Result::Failed;
    }
    r.settle();
    auto gallery = presentedAs<PlexoPhotoScrollViewController>(r);
    step.shown = base::Text::format("photo %lld of %lld in the gallery", (long long)gallery->currentIndex() + 1, (long long)gallery->photoCount());
    return gallery->currentIndex() == 1 && gallery->photoCount() == 2 ? Result::Passed : Result::Failed;
}

Result galleryClosed(WalkReader& r, Step& step)
{
    auto window = r.app()->window();
    // Taps a point and not a control: the middle of the window, where the gallery's photo is in
    // the way.
    r.tap(ui::Point { window->bounds().midX(), window->bounds().midY() });
    if (!r.waitFor([&r] { return bool(presentedAs<PostTieViewController>(r)); })) {
        step.shown = "the gallery stayed";
        return Result::Failed;
    }
    r.settle();
    step.shown = "back on the composer";
    return Result::Passed;
}

Result questionSent(WalkReader& r, Step& step)
{
    auto composer = composerOnTop(r, step);
    if (!composer)
        return Result::Failed;
    // The button is taken out first, then the step lets go of the composer, so that it does not
    // itself keep the closing controller alive during the wait.
    auto send = seen(*composer).send;
    composer.reset();
    if (!send) {
        step.shown = "no \"发送\" on the composer";
        return Result::Failed;
    }
    // Taken before the tap. endedSince looks from this mark on, so requests that ended earlier are
    // not mistaken for this question's.
    const size_t mark = r.traffic().ended();
    // The composer closes once the question was taken, or shows why it was not.
    const auto outcome = r.actAndAwait([&] { r.tap(*send); }, [&r] { return !presentedAs<PostTieViewController>(r); });
    const auto upload = r.traffic().endedSince(mark, { "upload.php?type=image" });
    const auto question = r.traffic().endedSince(mark, { "ask.php", "m=question" });
    // The facts are filled in before failing, so the report shows how far the sending got: "not
    // sent" for the question beside a described upload means it stopped in between.
    if (!outcome.succeeded()) {
        step.facts.texts["upload"] = upload ? upload->describe() : "not sent";
        step.facts.texts["question"] = question ? question->describe() : "not sent";
        return failedOn(step, outcome, "the question");
    }
    r.settle();
    // The photos reached the server before the question did.
    auto notice = shownNotice();
    step.facts.texts["upload"] = upload ? upload->describe() : "not sent";
    step.facts.texts["question"] = question ? question->describe() : "not sent";
    step.facts.texts["notice"] = notice ? notice->text() : std::string();
    step.shown = base::Text::format("upload %s, question %s; notice \"%s\"", upload ? upload->describe().c_str() : "not sent",
        question ? question->describe().c_str() : "not sent", notice ? notice->text().c_str() : "none");
    // A closed composer is not enough. Both requests must have ended without failure, and a notice
    // with some text must be showing.
    return upload && !upload->failed() && question && !question->failed() && notice && !notice->text().empty() ? Result::Passed
                                                                                                             : Result::Failed;
}

Result secondQuestionCancelled(WalkReader& r, Step& step)
{
    // The sent question's notice goes by itself first.
    r.waitFor([] { return !shownNotice(); });
    // Goes through the list kept by the first step, so the question channel has to be on screen
    // again by now.
    auto composer = tapAsk(r, step);
    if (!composer)
        return Result::Failed;
    if (seen(*composer).holdsDraft()) {
        step.shown = "the composer did not open empty";
        return Result::Failed;
    }
    // Typed without tapping a field: the text lands in the subject because the composer opens with
    // the keyboard there. draftRestored compares against this same string, so change both
    // together.
    r.type("公交站牌的字看不清");
    // The order matters: choosePhotos leaves the picker open, and confirmPhotos closes it. If the
    // first fails the second is not tried.
    if (!choosePhotos(r, *composer, step, 1) || !confirmPhotos(r, step))
        return Result::Failed;
    // Fetched again, now that the picker has gone and the composer is back on top.
    composer = presentedAs<PostTieViewController>(r);
    auto cancel = seen(*composer).cancel;
    if (!cancel || !tapForChoice(r, *cancel)) {
        step.shown = "no choice after \"取消\"";
        return Result::Failed;
    }
    // front() is valid here because tapForChoice has just seen a sheet.
    auto sheet = ui::Application::shared().visibleActionSheets().front();
    std::string titles;
    for (int i = 0; i < sheet->numberOfButtons(); ++i)
        titles += (i ? ", " : "") + sheet->buttonTitleAtIndex(i);
    step.shown = "asked: " + titles;
    // Three choices are expected. The sheet is deliberately left up, because draftSaved taps one
    // of its buttons.
    return sheet->numberOfButtons() == 3 ? Result::Passed : Result::Failed;
}

Result draftSaved(WalkReader& r, Step& step)
{
    // Needs the sheet that secondQuestionCancelled left open; run on its own, this step fails
    // here.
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
    // Asks through the same button as before. A composer with the draft in it is what this step
    // wants, so nothing is thrown away here.
    auto composer = tapAsk(r, step);
    if (!composer)
        return Result::Failed;
    const auto fields = seen(*composer);
    if (!fields.album || !fields.subject) {
        step.shown = "no album button and subject on the composer";
        return Result::Failed;
    }
    // The album button shows the restored photos' panel.
    r.tap(*fields.album);
    r.settle();
    // stripText looks at the composer after the album button was tapped, and fills the step's
    // facts while the message is being built.
    step.shown = base::Text::format("restored \"%s\", %s", fields.subject->text().c_str(), stripText(*composer, step.facts).c_str());
    // Both halves of the draft must return: the exact subject and the one photo.
    return fields.subject->text() == "公交站牌的字看不清" && seen(*composer).photos == 1 ? Result::Passed : Result::Failed;
}

}

// The order is part of the design. Each step starts from the screen the one before it left, such
// as the open picker or the choice sheet, so a step moved or inserted has to leave the same screen
// behind.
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

// Built on the first call and kept until the program ends, so the returned reference stays valid
// for callers that hold on to it.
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
