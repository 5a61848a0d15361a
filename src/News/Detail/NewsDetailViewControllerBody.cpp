// The article body: its column (ArticleBodyColumn), the web page its links open, and its font
// size with the pinch that changes it and the guide that shows the pinch.
#include "News/Detail/NewsDetailViewController.h"

#include "News/Detail/ArticleBodyColumn.h"
#include "News/Detail/ArticleFont.h"
#include "News/Detail/FontView.h"
#include "platform/base/Clock.h"
#include "platform/base/UserDefaults.h"
#include "platform/gfx/Image.h"
#include "platform/ui/Application.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/PinchGestureRecognizer.h"
#include "platform/ui/Screen.h"
#include "platform/ui/TableView.h"
#include "platform/ui/TapGestureRecognizer.h"
#include "platform/ui/Window.h"

#include <functional>

namespace {

// The size and the matching slider position are stored under separate keys. Whoever writes one
// must write the other, as readFontSize and pinScaled do, or the two drift apart.
constexpr const char* kFontKey = "KDETAILFONT";
constexpr const char* kSliderKey = "SettingsFont";

// Fades the pinch guide out over 0.5 s, then removes it.
void fadeOut(const std::shared_ptr<ui::View>& guide, std::function<void()> then = {})
{
    // Both closures hold the guide, so it lives until the fade is over even if the screen has let
    // go of it. The follow-up runs only after the removal.
    ui::View::animate(0.5, [guide] { guide->setAlpha(0); }, [guide, then = std::move(then)](bool) {
        guide->removeFromSuperview();
        if (then)
            then();
    });
}

}

void NewsDetailViewController::readFontSize()
{
    auto& defaults = base::UserDefaults::standard();
    // A missing entry means no size was ever stored; the default is then written out, so the read
    // below finds a value in either case.
    if (defaults.object(kFontKey).isNull()) {
        defaults.set(kFontKey, ArticleFont::kDefaultSize);
        defaults.set(kSliderKey, ArticleFont::sliderPosition(ArticleFont::kDefaultSize));
    }
    // Both sizes start equal, so the first pinch is measured from the stored size.
    fusingfont = finitialfont = defaults.doubleValue(kFontKey);
    auto pinch = std::make_shared<ui::PinchGestureRecognizer>();
    std::weak_ptr<ui::ViewController> weak = weak_from_this();
    pinch->addTarget(this, [weak](ui::GestureRecognizer& recognizer) {
        if (auto self = std::static_pointer_cast<NewsDetailViewController>(weak.lock()))
            self->pin(recognizer);
    });
    view()->addGestureRecognizer(pinch);
}

// --- The column and its links ---

void NewsDetailViewController::makeBody()
{
    m_body = ArticleBodyColumn::create(view()->bounds().width());
    contentCoverView = m_body->view();
    std::weak_ptr<ui::ViewController> weak = weak_from_this();
    // The screen owns the column and the column owns these callbacks, so they reach the screen
    // weakly; a strong pointer would keep both alive for good.
    auto screen = [weak] { return std::static_pointer_cast<NewsDetailViewController>(weak.lock()); };
    m_body->onPictureTap = [screen](int64_t index) {
        if (auto self = screen())
            self->weixinLargePhotoAnimation(index);
    };
    m_body->onLink = [screen](const ArticleMarkup::Link& link) {
        if (auto self = screen())
            self->openLink(link);
    };
    // The column sits in a table row, and reloading makes the table ask for the row's height again
    // after the layout has changed.
    m_body->onRelayout = [screen] {
        if (auto self = screen())
            self->tableview->reloadData();
    };
}

void NewsDetailViewController::refreshBaseView()
{
    m_body->restyle(fusingfont);
}

void NewsDetailViewController::openLink(const ArticleMarkup::Link& link)
{
    // The link's t is passed as the address and its s as the title.
    pushWebPage(link.t, link.s, 2, "");
}

// --- The font size ---

void NewsDetailViewController::pin(ui::GestureRecognizer& recognizer)
{
    // The cast holds because readFontSize attaches this to a pinch recognizer; any other caller
    // must pass one too.
    auto& pinch = static_cast<ui::PinchGestureRecognizer&>(recognizer);
    pinScaled(pinch.scale(), pinch.state() == ui::GestureRecognizer::State::Ended);
}

void NewsDetailViewController::pinScaled(double scale, bool ended)
{
    if (ended) {
        // The base size moves only when the pinch ends. If 17 was pinched to 19, every move was
        // measured from 17, and the next pinch starts from 19. Saving here also spares a write on
        // each move.
        finitialfont = fusingfont;
        auto& defaults = base::UserDefaults::standard();
        defaults.set(kFontKey, fusingfont);
        defaults.set(kSliderKey, ArticleFont::sliderPosition(fusingfont));
        (void)defaults.synchronize();
        return;
    }
    const auto change = ArticleFont::pinchMoved(finitialfont, fusingfont, scale);
    // The badge may be due although the size stays as it is; then it is shown without styling the
    // body again.
    if (change.showBadge && !change.size) {
        showFontView();
        return;
    }
    if (!change.size)
        return;
    // Set before the two calls below, since both the badge and the column read fusingfont.
    fusingfont = *change.size;
    showFontView();
    refreshBaseView();
    refreshNoteView();
}

double NewsDetailViewController::changeFontSizedByPinScaled(double scale)
{
    // Measured from the size at the start of the pinch; nothing is changed or stored.
    return ArticleFont::sizeForScale(finitialfont, scale);
}

void NewsDetailViewController::showFontView()
{
    // The badge is made once and kept. It is added to the view only while it is not there, so
    // repeated moves of a pinch update the same badge.
    if (!fontView)
        fontView = FontView::fontView();
    fontView->setFontSize(static_cast<float>(fusingfont));
    if (!fontView->superview())
        fontView->showFromView(view());
    fontView->hideAfterDelay(2);
}

void NewsDetailViewController::addPinGuide()
{
    auto& defaults = base::UserDefaults::standard();
    // Only the presence of the entry counts, so the text stored below has no meaning of its own.
    if (!defaults.object(ArticleFont::kGuideShownKey).isNull())
        return;
    defaults.set(ArticleFont::kGuideShownKey, "whatever");
    const auto& windows = ui::Application::shared().windows();
    if (windows.empty())
        return;
    const auto& window = windows.back();
    pinGuideView = std::make_shared<ui::View>(window->bounds());
    pinGuideView->setBackgroundColor(ui::Color::blackColor().withAlpha(0.7));
    pinGuideView->setAlpha(0);
    pinGuideView->setTag(ArticleFont::kGuideTag);
    window->addSubview(pinGuideView);
    // Exactly 568 selects the tall picture; any other screen height gets the 480 one.
    const bool tall = ui::Screen::main().bounds().height() == 568;
    auto picture = std::make_shared<ui::ImageView>(ui::Rect { 0, 0, view()->bounds().width(), tall ? 568.0 : 480.0 });
    picture->setImage(ui::Image::named(tall ? "IP5手势导向" : "IP4手势导向"));
    pinGuideView->addSubview(picture);
    auto tap = std::make_shared<ui::TapGestureRecognizer>();
    std::weak_ptr<ui::ViewController> weak = weak_from_this();
    // The guide holds the recognizer and the recognizer holds the closure, so a strong pointer
    // here would keep the guide alive through itself.
    std::weak_ptr<ui::View> weakGuide = pinGuideView;
    // The guide covers the window: it goes on a tap even when the article is gone meanwhile.
    tap->addTarget(this, [weak, weakGuide](ui::GestureRecognizer&) {
        if (auto self = std::static_pointer_cast<NewsDetailViewController>(weak.lock()))
            self->hidePinGuideView();
        else if (auto guide = weakGuide.lock())
            fadeOut(guide);
    });
    pinGuideView->addGestureRecognizer(tap);
    // The local copy keeps the fade-in on this guide even if removePinGuide clears the field
    // meanwhile.
    auto guide = pinGuideView;
    ui::View::animate(0.5, [guide] { guide->setAlpha(1); });
}

void NewsDetailViewController::removePinGuide()
{
    if (pinGuideView)
        pinGuideView->removeFromSuperview();
    // Clearing the field makes a second call, or a later hidePinGuideView, do nothing.
    pinGuideView = nullptr;
}

void NewsDetailViewController::hidePinGuideView()
{
    auto guide = pinGuideView;
    if (!guide)
        return;
    std::weak_ptr<ui::ViewController> weak = weak_from_this();
    // The field is cleared only after the fade, and only if it still holds this guide: within that
    // half second it may have been cleared or given another one.
    fadeOut(guide, [weak, guide] {
        if (auto self = std::static_pointer_cast<NewsDetailViewController>(weak.lock()); self && self->pinGuideView == guide)
            self->pinGuideView = nullptr;
    });
}
