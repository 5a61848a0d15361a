/*
 * Shows a short-lived badge naming the font size. A caller sets the size, shows the badge over a
 * view and then schedules its hiding; each new delay replaces the pending one, so repeated size
 * changes keep one badge up. The animating flag covers both fades and is what an immediate hide
 * checks.
 */
#include "News/Detail/FontView.h"

#include "News/Detail/ArticleFont.h"
#include "platform/ui/Label.h"

namespace {

constexpr double kFade = 0.2;

std::shared_ptr<ui::Label> badgeLabel(ui::Rect frame, ui::Font font)
{
    auto label = std::make_shared<ui::Label>(frame);
    label->setFont(std::move(font));
    label->setTextColor(ui::Color::whiteColor());
    label->setTextAlignment(ui::TextAlignment::Center);
    label->setBackgroundColor(ui::Color::clearColor());
    return label;
}

}

std::shared_ptr<FontView> FontView::fontView()
{
    return std::make_shared<FontView>(ui::Rect { 0, 0, 100, 100 });
}

FontView::FontView(ui::Rect frame)
    : ui::View(frame)
{
    setBackgroundColor(ui::Color::blackColor().withAlpha(0.7));
    titleLabel = badgeLabel({ 0, 5, frame.width(), 55 }, ui::Font::named("Georgia", 40));
    titleLabel->setText("T");
    addSubview(titleLabel);
    contentLabel = badgeLabel({ 0, 60, frame.width(), 30 }, ui::Font::systemFont(22));
    addSubview(contentLabel);
}

FontView::~FontView()
{
    m_hide.cancel();
}

void FontView::setFontSize(float size)
{
    // The stored size starts at 0, so the first real size gets through and sets the name.
    if (size == m_fontSize)
        return;
    // Stored even when the size has no name, so fontSize() can differ from the name on show.
    m_fontSize = size;
    if (auto name = ArticleFont::sizeName(size))
        contentLabel->setText(*name);
}

// The badge must be owned by a shared_ptr, as fontView() makes it, because it hands itself to the
// view.
void FontView::showFromView(const std::shared_ptr<ui::View>& view)
{
    view->addSubview(shared_from_this());
    // Bounds, not frame: the centre is in the parent's own coordinates.
    setCenter({ view->bounds().midX(), view->bounds().midY() });
    setAlpha(0);
    animating = true;
    std::weak_ptr<ui::View> weak = weak_from_this();
    animate(kFade, [this] { setAlpha(1); }, [weak, this](bool) {
        if (weak.lock())
            animating = false;
    });
}

void FontView::hide()
{
    animating = true;
    std::weak_ptr<ui::View> weak = weak_from_this();
    animate(kFade, [this] { setAlpha(0); }, [weak, this](bool) {
        if (!weak.lock())
            return;
        removeFromSuperview();
        setAlpha(1);
        animating = false;
    });
}

void FontView::hideAfterDelay(int seconds)
{
    // This returns before the cancel, so a hide that was already scheduled still runs.
    if (seconds == 0 && animating)
        return;
    m_hide.cancel();
    std::weak_ptr<ui::View> weak = weak_from_this();
    // The task holds only a weak reference, so a waiting hide does not keep the badge alive.
    m_hide = base::RunLoop::main().after(seconds, [weak] {
        if (auto self = std::static_pointer_cast<FontView>(weak.lock()))
            self->hide();
    });
}
