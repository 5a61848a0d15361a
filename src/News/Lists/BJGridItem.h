#pragma once

#include "platform/gfx/Color.h"
#include "platform/gfx/Point.h"
#include "platform/ui/View.h"

#include <memory>
#include <string>

class BJGridItem;

namespace ui {
class Button;
class GestureRecognizer;
class LongPressGestureRecognizer;
}

// What a tile of the subscription editor tells the editor.
class BJGridItemDelegate {
public:
    virtual ~BJGridItemDelegate() = default;
    virtual void gridItemDidClicked(BJGridItem& item) = 0;
    // A long press lifted the tile (grab point inside the tile) and the finger moved.
    virtual void gridItemDidMoved_withLocation_moveGestureRecognizer(BJGridItem& item, ui::Point grab,
        ui::GestureRecognizer& recognizer) = 0;
    // The finger let go of a lifted tile.
    virtual void gridItemDidEndMoved_withLocation_moveGestureRecognizer(BJGridItem& item, ui::Point location,
        ui::GestureRecognizer& recognizer) = 0;
};

// One name tile of the subscription editor, 72 × 36 pt. Its look follows its index and whether
// it is subscribed: the first subscribed tile is locked (red title, no taps); a subscribed tile
// can be lifted by a long press and dragged.
class BJGridItem : public ui::View {
public:
    static constexpr double kWidth = 72;
    static constexpr double kHeight = 36;
    static constexpr double kLiftScale = 1.2;

    // A name tile.
    explicit BJGridItem(const std::string& title);
    // The add tile: a picture, never subscribed, no long press.
    explicit BJGridItem(ui::Rect frame);

    int index() const { return m_index; }
    void setIndex(int index);
    bool subscribed() const { return m_subscribed; }
    void setSubscribed(bool subscribed);
    // Title colour of the locked tile.
    ui::Color lockedColor = ui::Color::fromRGB255(212, 44, 44);
    std::weak_ptr<BJGridItemDelegate> delegate;
    const std::shared_ptr<ui::Button>& button() const { return m_button; }
    bool isAddTile() const { return m_addTile; }
    // The look for the current index and subscription.
    void refreshState();

private:
    void pressed(ui::GestureRecognizer& recognizer);
    std::shared_ptr<ui::Button> m_button;
    std::shared_ptr<ui::LongPressGestureRecognizer> m_press;
    ui::Point m_grab;
    int m_index = 0;
    bool m_subscribed = false;
    bool m_addTile = false;
};
