// The walk's steps through the picture gallery, by touch: a demo article's body picture tapped
// into the plain gallery, paged, zoomed and saved from, then the picture-group article opened in
// the group gallery with its captions and comment panel, a comment sent from it, its comment page
// with a reply written there, and its like.
#include "app/WalkParts.h"
#include "app/WalkViews.h"

#include "Model/Entity/NewsCommentUnit.h"
#include "Model/Entity/NewsDetailUnit.h"
#include "News/Detail/CommentPanelHost.h"
#include "News/Detail/NewsCommentViewController.h"
#include "News/Detail/NewsDetailViewController.h"
#include "News/Detail/NoteToolBar.h"
#include "News/Detail/WriteCommentView.h"
#include "Views/PlexoPhotoScrollViewController.h"
#include "Views/PlexoPhotoView.h"
#include "platform/base/Text.h"
#include "platform/gfx/Image.h"
#include "platform/services/PhotoAlbum.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Keyboard.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Notice.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/TabBarController.h"
#include "platform/ui/TableView.h"
#include "platform/ui/TextView.h"
#include "platform/ui/TouchDispatcher.h"
#include "platform/ui/Window.h"

namespace walkpart {

// Finger scrolls and row taps that keep clear of the bars over a scroll view (WalkArticle.cpp).

namespace {

using walkviews::findView;
using walkviews::homeOf;
using walkviews::topAs;

// The demo article with two pictures in its body, and the one whose body is a picture group.
constexpr const char* kPicturesArticle = "1008";
constexpr const char* kGroupArticle = "1033";

// A button of the gallery by the picture it shows, or by its background picture.
std::shared_ptr<ui::Button> galleryButton(PlexoPhotoScrollViewController& gallery, const char* picture)
{
    // Buttons are found by comparing image values, so this depends on `ui::Image::named` giving an
    // equal image each time it is asked for the same name. The result is null when no button shows
    // the picture at that moment, and the steps rely on this to notice a button in another state.
    const auto named = ui::Image::named(picture);
    return findView<ui::Button>(gallery.view(), [&named](ui::Button& button) {
        return button.image() == named || button.backgroundImage() == named;
    });
}

}

// The gallery the walk's steps look at, and the article that opened it.
struct GalleryWalk {
    // Replaced by the picture-group article in `groupGallery`; until then it is the screen that
    // closing the plain gallery must bring back on top.
    std::shared_ptr<NewsDetailViewController> article;
    // Holds the plain gallery first and the group gallery from `groupGallery` on. It stays null
    // when the tap on the picture opened nothing, and the later steps test it before they touch
    // anything.
    std::shared_ptr<PlexoPhotoScrollViewController> gallery;
    std::shared_ptr<NewsCommentViewController> page; // the comment page the gallery pushed
    // Held weakly, so the walk's state does not keep the navigation alive; steps that need it lock
    // it and fail when it is gone.
    std::weak_ptr<ui::NavigationController> navigation;
    // Typed in `commentPanel`, then looked up by exact text in `galleryCommentPage` and
    // `galleryReply`. Another comment with the same words would satisfy those searches, so the
    // text should be one the page does not already hold.
    std::string posted = "老街巷里的年味真浓";
    std::string reply = "灯笼一挂就是过年了";

    // Polled by the steps that wait for a picture. It dereferences `gallery` unchecked, so call it
    // only once a gallery is set.
    bool currentPictureArrived() const
    {
        const auto& pages = gallery->photoViews();
        // A negative index counts as the first picture: -1 becomes 0. An index past the pages, or
        // a page not made yet, answers false below, so a wait simply goes on.
        const int64_t index = std::max<int64_t>(gallery->currentIndex(), 0);
        return size_t(index) < pages.size() && pages[size_t(index)] && pages[size_t(index)]->imageView_()->image();
    }
};

// Starts the state the other steps share: it must run first, since each of them returns `Failed`
// when the slot is empty.
Result gallery(WalkReader& r, Step& step)
{
    auto navigation = r.homeNavigation();
    if (openArticle(r, step, kPicturesArticle, false) != Result::Passed)
        return Result::Failed;
    r.tapAwayPinGuide();
    auto walk = std::make_shared<GalleryWalk>();
    // Stored before the gallery is open, so a failure further down leaves a state with a null
    // `gallery`, which the next steps turn into their own failure.
    r.slot<GalleryWalk>() = walk;
    walk->navigation = navigation;
    walk->article = topAs<NewsDetailViewController>(navigation);
    auto article = walk->article;
    // The body's first picture, laid out with its own proportions once it arrived, scrolled into
    // view by finger and tapped.
    const bool laidOut = article && r.waitFor([article] {
        // The picture is fetched anew at each poll, and a height of exactly 255 counts as not laid
        // out yet. Going on earlier would compute the scroll target from a frame that can still
        // change.
        auto picture = article->bodyPicture(0);
        return picture && picture->image() && picture->frame().height() != 255;
    });
    auto picture = laidOut ? article->bodyPicture(0) : nullptr;
    if (!picture) {
        step.shown = "no picture in the body";
        return Result::Failed;
    }
    auto& table = *article->tableview;
    // The picture's bounds are in its own coordinates; the scroll offset needs them in the
    // table's.
    const ui::Rect place = table.convertRectFrom(picture->bounds(), picture.get());
    // Puts the picture's middle at the middle of the table: with `midY` 1200 and a table 600 high,
    // the offset is 1200 - 300 = 900.
    if (!r.scrollTo(table, { 0, place.midY() - table.bounds().height() / 2 })) {
        step.shown = "the picture did not scroll into view";
        return Result::Failed;
    }
    r.tap(*picture);
    // The assignment inside the wait is what fills `walk->gallery`; it is retried until the
    // gallery is the screen on top.
    if (!r.waitFor([&] { return bool(walk->gallery = topAs<PlexoPhotoScrollViewController>(navigation)); })) {
        step.shown = "the tap on the picture opened no gallery";
        return Result::Failed;
    }
    // A late picture does not return at once: the title and number are still recorded, so a failed
    // step also shows where it stood.
    const bool shown = r.waitFor([walk] { return walk->currentPictureArrived(); });
    step.facts.texts["article"] = article->ndUnit()->title;
    step.facts.texts["picture"] = walk->gallery->numberLabel()->text();
    step.shown = base::Text::format("%s, picture %s", article->ndUnit()->title.c_str(), walk->gallery->numberLabel()->text().c_str());
    return shown ? Result::Passed : Result::Failed;
}

// Turns one page by scrolling, then checks both the picture and the index, leaving the gallery on
// the page that `galleryZoom` taps.
Result galleryPage(WalkReader& r, Step& step)
{
    auto walk = r.slot<GalleryWalk>();
    if (!walk || !walk->gallery)
        return Result::Failed;
    // A swipe to the next picture.
    auto& scroll = *walk->gallery->scrollView();
    // Read before the swipe, as `currentIndex` is expected to move with it; the final check
    // compares against this value.
    const int64_t next = walk->gallery->currentIndex() + 1;
    // Pages lie side by side, each as wide as the scroll view: from picture 0 with a width of 375,
    // the target offset is 1 * 375 = 375.
    if (!r.scrollTo(scroll, { double(next) * scroll.frame().width(), 0 })) {
        step.shown = "the swipe did not turn the page";
        return Result::Failed;
    }
    const bool shown = r.waitFor([walk] { return walk->currentPictureArrived(); });
    step.facts.texts["picture"] = walk->gallery->numberLabel()->text();
    step.shown = "paged to picture " + walk->gallery->numberLabel()->text();
    // An arrived picture alone could be that of the page just left, so the index must have moved
    // to `next` as well.
    return shown && walk->gallery->currentIndex() == next ? Result::Passed : Result::Failed;
}

// Sends the touches through its own dispatcher, one straight after the other with no wait between
// them, so that they can count as a double tap.
Result galleryZoom(WalkReader& r, Step& step)
{
    auto walk = r.slot<GalleryWalk>();
    if (!walk || !walk->gallery)
        return Result::Failed;
    // Two taps in quick succession on the middle of the picture.
    ui::TouchDispatcher fingers(r.app()->window());
    const ui::Point point = r.app()->window()->bounds().center();
    // Each finger is lifted before the next comes down. Beginning both before ending either would
    // be two fingers at once, not two taps.
    for (int finger = 1; finger <= 2; ++finger) {
        fingers.touchesBegan({ { finger, point } });
        fingers.touchesEnded({ { finger, point } });
    }
    // The index is used without a bounds check; `galleryPage` passes only on a page that exists,
    // so this step belongs after it.
    const auto& page = walk->gallery->photoViews()[size_t(walk->gallery->currentIndex())];
    const bool zoomed = r.waitFor([page] { return page->isZoomed(); });
    step.facts.numbers["zoom"] = page->zoomScale();
    step.shown = base::Text::format("double tap: zoom %.1f", page->zoomScale());
    return zoomed ? Result::Passed : Result::Failed;
}

// Judges the save by the album growing, not by the notice, which `groupGallery` then waits out.
Result gallerySave(WalkReader& r, Step& step)
{
    auto walk = r.slot<GalleryWalk>();
    if (!walk || !walk->gallery || !walk->gallery->saveButton())
        return Result::Failed;
    services::FolderPhotoAlbum album;
    // Must be counted before the tap, or a quick save would already be included. With 3 items
    // before, the wait ends at the fourth.
    const size_t before = album.items().size();
    r.tap(*walk->gallery->saveButton());
    const bool saved = r.waitFor([&] { return album.items().size() > before; });
    // The new picture is taken to be the last of `items()`; the name is read only after growth was
    // seen, so the list is not empty here.
    if (saved)
        step.facts.texts["saved as"] = album.items().back().filename().string();
    step.shown = saved ? "saved as " + album.items().back().filename().string() : "nothing in the album";
    return saved ? Result::Passed : Result::Failed;
}

// Moves the walk from the plain gallery to the group one: closes the first, opens the second
// article and replaces both `article` and `gallery` in the shared state.
Result groupGallery(WalkReader& r, Step& step)
{
    auto walk = r.slot<GalleryWalk>();
    auto navigation = walk ? walk->navigation.lock() : nullptr;
    if (!navigation || !walk->gallery)
        return Result::Failed;
    // The save's notice goes by itself first; then the close mark zooms back onto the article.
    if (!r.waitFor([&r] { return !ui::Notice::noticeOn(*r.app()->window()); })) {
        step.shown = "the save's notice stays";
        return Result::Failed;
    }
    auto close = galleryButton(*walk->gallery, "关闭白_x");
    if (!close) {
        step.shown = "no close mark in the gallery";
        return Result::Failed;
    }
    r.tap(*close);
    // The article must be on top again before the next one is opened, as `openArticle` should not
    // start from a gallery still closing.
    if (!r.waitFor([&] { return navigation->topViewController() == walk->article; })) {
        step.shown = "the close mark left the gallery open";
        return Result::Failed;
    }
    r.settle();
    // The picture-group article opens in the group gallery.
    if (openArticle(r, step, kGroupArticle, false) != Result::Passed)
        return Result::Failed;
    walk->article = topAs<NewsDetailViewController>(navigation);
    // Each poll overwrites `gallery`, which is null while some other screen is on top.
    // `showGroupPic` is what tells the group gallery from a plain one.
    const bool opened = r.waitFor([&] {
        walk->gallery = topAs<PlexoPhotoScrollViewController>(navigation);
        return walk->gallery && walk->gallery->showGroupPic;
    });
    if (!opened) {
        // The screen count and whether the article made its group gallery separate a gallery never
        // created from one created but not shown. A null `article` also reads as "not made".
        step.shown = base::Text::format("the picture-group article opened no group gallery: %zu screens, a gallery %s",
            navigation->viewControllers().size(), walk->article && walk->article->gallery()->groupGallery() ? "made" : "not made");
        return Result::Failed;
    }
    const bool shown = r.waitFor([walk] { return walk->currentPictureArrived(); });
    r.settleAfterPush();
    std::vector<std::string> captions;
    // The captions come from the gallery's data source, held weakly; if it is gone the loop does
    // not run and the step fails for want of captions.
    auto source = walk->gallery->dataSource_.lock();
    for (int64_t i = 0; source && i < walk->gallery->photoCount(); ++i)
        captions.push_back(source->imageDescriptionAtIndex(i));
    step.facts.counts["captions"] = int64_t(captions.size());
    if (!captions.empty())
        step.facts.texts["first caption"] = captions[0];
    step.shown = base::Text::format("%zu captions, \"%s\"", captions.size(), captions.empty() ? "" : captions[0].c_str());
    // There is one entry per picture, so the list is empty only without a source or without
    // pictures. A picture with an empty caption still counts.
    return shown && !captions.empty() ? Result::Passed : Result::Failed;
}

// Leaves the panel open with the words typed in it, which is the state `commentSent` sends from.
Result commentPanel(WalkReader& r, Step& step)
{
    auto walk = r.slot<GalleryWalk>();
    if (!walk || !walk->gallery)
        return Result::Failed;
    // The comment button of the group's bar opens the panel; the reader taps its text and types.
    auto comment = galleryButton(*walk->gallery, "grouppic_comment");
    if (!comment) {
        step.shown = "no comment button";
        return Result::Failed;
    }
    r.tap(*comment);
    // Read straight after the tap, without a wait, so the button's handler must have made the
    // panel by the time `tap` returns.
    auto panel = walk->gallery->popview();
    if (!panel) {
        step.shown = "the comment button opened no panel";
        return Result::Failed;
    }
    // Lets the panel come to rest before its text is tapped, so the tap does not aim at a moving
    // view.
    r.settle();
    r.tap(*panel->commentTextView());
    const std::string words = walk->posted;
    // The text is compared in full, so a dropped or doubled character fails the step even when
    // typing itself reported success.
    const bool typed = r.type(words) && panel->commentTextView()->text() == words;
    // Touching edges are allowed: with the keyboard's top at 400, a panel ending at 400 passes and
    // one ending at 401 fails.
    const bool above = panel->frame().maxY() <= ui::Keyboard::shownFrame().minY();
    const bool typing = typed && panel->commentTextView()->isFirstResponder() && ui::Keyboard::isVisible();
    step.facts.flags["above the keyboard"] = above;
    step.shown = above ? "comment panel above the keyboard" : "comment panel under the keyboard";
    return above && typing ? Result::Passed : Result::Failed;
}

// Needs the panel `commentPanel` filled: with no text in it, the wait for an empty panel would end
// at once and prove nothing.
Result commentSent(WalkReader& r, Step& step)
{
    auto walk = r.slot<GalleryWalk>();
    auto panel = walk && walk->gallery ? walk->gallery->popview() : nullptr;
    if (!panel)
        return Result::Failed;
    // The panel's send: the article posts the text, and once the server took it the panel is empty.
    r.tap(*panel->sendButton());
    if (!r.waitFor([panel] { return panel->commentTextView()->text().empty(); })) {
        step.shown = "the panel keeps its text";
        return Result::Failed;
    }
    // Looked up only after the panel emptied, so it is the notice on show at that point; an
    // emptied panel without one still fails.
    auto notice = ui::Notice::noticeOn(*walk->gallery->view()->window());
    if (notice)
        step.facts.texts["notice"] = notice->text();
    step.shown = "posted: " + (notice ? notice->text() : std::string("no notice"));
    return notice ? Result::Passed : Result::Failed;
}

Result galleryCommentPage(WalkReader& r, Step& step)
{
    auto walk = r.slot<GalleryWalk>();
    auto navigation = walk ? walk->navigation.lock() : nullptr;
    if (!navigation || !walk->gallery || !walk->gallery->topTitleView)
        return Result::Failed;
    // The comment link beside the count in the title panel pushes the article's comment page.
    auto link = findView<ui::Button>(walk->gallery->topTitleView, [](ui::Button&) { return true; });
    // The search accepts any button, so the link is whichever button `findView` meets first in the
    // title panel. Another button added there could be tapped instead.
    if (!link) {
        step.shown = "no comment link";
        return Result::Failed;
    }
    r.tap(*link);
    // Declared outside the wait so that its last value survives a timeout and tells a page without
    // the comment from no page at all.
    std::shared_ptr<NewsCommentViewController> page;
    const std::string posted = walk->posted;
    const bool shown = r.waitFor([&] {
        page = topAs<NewsCommentViewController>(navigation);
        return page && findComment(*page, [&](const NewsCommentUnit& c) { return c.content == posted; }).second;
    });
    r.settleAfterPush();
    if (!shown) {
        step.shown = page ? "the posted comment is not on the page" : "the link pushed no comment page";
        return Result::Failed;
    }
    // Set only once the comment was found; `galleryReply` and `galleryLiked` fail without it.
    walk->page = page;
    // The page's own bar stands on the screen's bottom, where a finger reaches it.
    auto bar = page->noteToolBar();
    // Being reachable matters beyond this check, as `galleryLiked` leaves the page by this same
    // button.
    const bool reached = bar && r.reaches(*bar->gobackButton);
    step.facts.counts["count"] = page->state.cmtnum;
    step.shown = base::Text::format("count %lld with the posted comment, %s", static_cast<long long>(page->state.cmtnum),
        reached ? "its bar on the screen" : "its bar out of reach");
    return reached ? Result::Passed : Result::Failed;
}

// Works on the page `galleryCommentPage` left open, and finds both the comment to answer and the
// finished reply by their text.
Result galleryReply(WalkReader& r, Step& step)
{
    auto walk = r.slot<GalleryWalk>();
    auto page = walk ? walk->page : nullptr;
    if (!page)
        return Result::Failed;
    // A tap on the posted comment replies to it: the reader logs in first, then the page's own
    // panel opens over the page and the reply is typed and sent.
    const std::string posted = walk->posted;
    // `findComment` gives the section and the comment, null when absent. The comment itself is
    // tapped at row 0 of its section.
    auto [section, comment] = findComment(*page, [&](const NewsCommentUnit& c) { return c.content == posted; });
    // Taken before the tap, because logging in changes it and `logInWhenAsked` needs to know how
    // things stood beforehand.
    const bool wasLoggedIn = page->isLogin;
    if (!comment || !r.tapRow(*page->tableView, { section, 0 })) {
        step.shown = "the posted comment cannot be tapped";
        return Result::Failed;
    }
    if (!logInWhenAsked(r, step, wasLoggedIn, "before the reply"))
        return Result::Failed;
    auto host = page->panelHost();
    // Opening is waited for here, unlike in the gallery, since the login may come between the tap
    // and the panel.
    if (!host || !r.waitFor([host] { return host->isOpen(); })) {
        step.shown = "no reply panel on the page";
        return Result::Failed;
    }
    r.settle();
    // Read while the panel is open and nothing is typed or sent yet; it is reported only at the
    // end.
    const std::string placeholder = host->panel()->tipsLabel()->text();
    r.tap(*host->panel()->commentTextView());
    const std::string reply = walk->reply;
    if (!r.type(reply)) {
        step.shown = "the reply panel is not being edited";
        return Result::Failed;
    }
    r.tap(*host->panel()->sendButton());
    const bool answered = r.waitFor([page, reply] {
        return findComment(*page, [&](const NewsCommentUnit& c) { return c.content == reply; }).second != nullptr;
    });
    r.settle();
    step.facts.texts["placeholder"] = placeholder;
    step.shown = answered ? "\"" + placeholder + "\", the reply on the page" : "the reply is not on the page";
    return answered ? Result::Passed : Result::Failed;
}

// Leaves the comment page, then likes from the gallery. It counts on the login made in
// `galleryReply`.
Result galleryLiked(WalkReader& r, Step& step)
{
    auto walk = r.slot<GalleryWalk>();
    auto navigation = walk ? walk->navigation.lock() : nullptr;
    auto bar = walk && walk->page ? walk->page->noteToolBar() : nullptr;
    if (!navigation || !bar || !walk->gallery)
        return Result::Failed;
    // The page's back arrow returns to the gallery, whose like the logged-in reader taps.
    r.tap(*bar->gobackButton);
    auto gallery = walk->gallery;
    if (!r.waitFor([&] { return navigation->topViewController() == gallery; })) {
        step.shown = "the page's back arrow did not return to the gallery";
        return Result::Failed;
    }
    r.settleAfterPush();
    // Looking for the unliked picture also checks the starting state: a button already showing
    // another picture is not found, and the step fails without tapping.
    auto like = galleryButton(*gallery, "grouppic_good");
    if (!like) {
        step.shown = "no like button, or liked before the tap";
        return Result::Failed;
    }
    r.tap(*like);
    const auto liked = ui::Image::named("grouppic_good_al");
    // Watches the button already in hand; searching for "grouppic_good" again would miss it once
    // its picture has changed.
    const bool done = r.waitFor([like, liked] { return like->image() == liked; });
    step.shown = done ? "liked from the gallery" : "the like was not shown";
    return done ? Result::Passed : Result::Failed;
}

// Undoes what the earlier steps left open, the comment panel before the gallery, and then drops
// the shared state.
Result galleryClosed(WalkReader& r, Step& step)
{
    auto walk = r.slot<GalleryWalk>();
    auto navigation = walk ? walk->navigation.lock() : nullptr;
    if (!navigation || !walk->gallery)
        return Result::Failed;
    auto gallery = walk->gallery;
    // The panel's close button, then the bar's back arrow, which goes past the article to the home.
    if (auto panel = gallery->popview()) {
        r.tap(*panel->closeButton());
        // The dark view behind the panel going away is the sign that the panel closed; only then
        // is the bar's back button looked for and tapped.
        if (!r.waitFor([gallery] { return !gallery->transparentblackBkView(); })) {
            step.shown = "the comment panel stays";
            return Result::Failed;
        }
    }
    auto back = galleryButton(*gallery, "grouppic_back");
    if (!back) {
        step.shown = "no back button";
        return Result::Failed;
    }
    r.tap(*back);
    auto home = homeOf(navigation);
    const bool closed = r.waitFor([&] { return navigation->topViewController() == home; });
    r.settleAfterPush();
    // Releases the shared state whether or not the home came back, so its screens are not kept
    // alive by the slot. The early returns above leave it in place.
    r.slot<GalleryWalk>().reset();
    step.shown = closed ? "back on the home screen" : base::Text::format("still %zu screens", navigation->viewControllers().size());
    return closed ? Result::Passed : Result::Failed;
}

// Gives the steps in the order they depend on: each starts from the screen and the `GalleryWalk`
// the one before it left, so they cannot be reordered or run singly.
const WalkPart& galleryPart()
{
    // Built on the first call and kept for the program's life, so the returned reference stays
    // valid.
    static const WalkPart part {
        .name = "gallery",
        .description = "an article's picture in the gallery, paged, zoomed and saved to the album, the picture group with its captions, comment panel, comment page and like",
        .steps = {
            { "gallery", gallery },
            { "gallery page", galleryPage },
            { "gallery zoom", galleryZoom },
            { "gallery save", gallerySave },
            { "group gallery", groupGallery },
            { "comment panel", commentPanel },
            { "comment sent", commentSent },
            { "gallery comment page", galleryCommentPage },
            { "gallery reply", galleryReply },
            { "gallery liked", galleryLiked },
            { "gallery closed", galleryClosed },
        },
    };
    return part;
}
}
