/*
 * Implements a tile that reports taps and drags to its delegate but moves nothing in the list
 * itself. Index and subscription together decide the look, so both setters end in refreshState.
 * During a long press the tile only changes its scale and passes on the grab point; following the
 * finger and reordering are left to the delegate.
 */
#include "News/Lists/BJGridItem.h"

#include "platform/gfx/Image.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/LongPressGestureRecognizer.h"

namespace {

const ui::Color kTileColor = ui::Color::fromRGB255(246, 246, 246);
const ui::Color kTitleColor = ui::Color::fromRGB255(72, 72, 72);

}

BJGridItem::BJGridItem(const std::string& title)
    : ui::View(ui::Rect { 0, 0, kWidth, kHeight })
{
    setBackgroundColor(kTileColor);
    m_button = std::make_shared<ui::Button>(bounds());
    m_button->setBackgroundColor(ui::Color::clearColor());
    m_button->setTitle(title);
    m_button->setTitleColor(kTitleColor);
    m_button->setFont(ui::Font::systemFont(15));
    m_button->setTitleEdgeInsets({ 0, 1, 0, 0 });
    m_button->addTarget(this, ui::ControlEvent::TouchUpInside, [this] {
        if (auto owner = delegate.lock())
            owner->gridItemDidClicked(*this);
    });
    addSubview(m_button);
    m_press = std::make_shared<ui::LongPressGestureRecognizer>();
    m_press->addTarget(this, [this](ui::GestureRecognizer& recognizer) { pressed(recognizer); });
    // A new tile is not subscribed, so lifting stays off until setSubscribed(true).
    m_press->setEnabled(false);
    addGestureRecognizer(m_press);
}

// This form creates no recognizer, so m_press stays null. Its taps use the same delegate call as a
// name tile's; isAddTile tells them apart.
BJGridItem::BJGridItem(ui::Rect frame)
    : ui::View(frame)
    , m_addTile(true)
{
    m_button = std::make_shared<ui::Button>(bounds());
    m_button->setImage(ui::Image::named("空白"));
    m_button->addTarget(this, ui::ControlEvent::TouchUpInside, [this] {
        if (auto owner = delegate.lock())
            owner->gridItemDidClicked(*this);
    });
    addSubview(m_button);
}

void BJGridItem::setIndex(int index)
{
    m_index = index;
    refreshState();
}

void BJGridItem::setSubscribed(bool subscribed)
{
    if (m_addTile)
        return;
    m_subscribed = subscribed;
    if (m_press)
        m_press->setEnabled(subscribed);
    refreshState();
}

void BJGridItem::refreshState()
{
    if (m_addTile)
        return;
    // Index 0 locks a tile only while it is subscribed; the first tile of the other list also has
    // index 0 and must stay tappable.
    const bool locked = m_subscribed && m_index == 0;
    m_button->setTitleColor(locked ? lockedColor : kTitleColor);
    m_button->setUserInteractionEnabled(!locked);
}

void BJGridItem::pressed(ui::GestureRecognizer& recognizer)
{
    auto owner = delegate.lock();
    switch (recognizer.state()) {
    case ui::GestureRecognizerState::Began:
        // The grab point is taken once, before the tile is enlarged, and sent with every move, so
        // the tile keeps its offset from the finger.
        m_grab = recognizer.locationInView(this);
        setTransform(ui::AffineTransform::makeScale(kLiftScale, kLiftScale));
        break;
    case ui::GestureRecognizerState::Changed:
        if (owner)
            owner->gridItemDidMoved_withLocation_moveGestureRecognizer(*this, m_grab, recognizer);
        break;
    case ui::GestureRecognizerState::Ended:
    // A cancelled press ends like a released one, otherwise the tile would stay enlarged. The
    // scale is reset before the delegate is told, so the location it gets is measured in the
    // unscaled tile.
    case ui::GestureRecognizerState::Cancelled:
        setTransform(ui::AffineTransform::identity());
        if (owner)
            owner->gridItemDidEndMoved_withLocation_moveGestureRecognizer(*this, recognizer.locationInView(this), recognizer);
        break;
    default:
        break;
    }
}
