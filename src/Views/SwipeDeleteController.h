#pragma once

#include "platform/ui/Button.h"
#include "platform/ui/GestureRecognizer.h"
#include "platform/ui/IndexPath.h"

#include <functional>
#include <memory>
#include <optional>

namespace ui {
class GestureRecognizer;
class NavigationController;
class TableView;
class TapGestureRecognizer;
}

// A button that carries the index path of the row it belongs to.
class IndexPathButton : public ui::Button {
public:
    using ui::Button::Button;
    std::optional<ui::IndexPath> indexPath;
};

// Swipe-to-delete over a table of one open row at most: a leftward pan on a row slides it 65 pt
// left over a red "删除" button; a rightward pan, a tap on the table, or a swipe on another row
// closes it; the button deletes its row. The table's own editing stays off. While the owning
// screen is on top it observes the navigation container's edit-mode pans (`observe`).
//
// The rows' screen gives the row height and deletes the row's data and table row when asked
// (`commitDelete`); the controller owns the button and the tap recogniser.
class SwipeDeleteController : public ui::GestureRecognizerDelegate, public std::enable_shared_from_this<SwipeDeleteController> {
public:
    static constexpr double kButtonWidth = 65;
    static constexpr double kSlideSeconds = 0.2;

    // What a leftward swipe does: the row under it opens when none is open; another open row
    // closes (and nothing opens); the open row itself, or no row, changes nothing.
    enum class Swipe { Nothing, Open, CloseOpenRow };
    static Swipe decide(const std::optional<ui::IndexPath>& open, const std::optional<ui::IndexPath>& underFinger);

    using RowHeight = std::function<double(const ui::IndexPath&)>;
    using CommitDelete = std::function<void(const ui::IndexPath&)>;
    // `restingHeight` is the button's height while parked beyond the right edge.
    static std::shared_ptr<SwipeDeleteController> make(std::shared_ptr<ui::TableView> table, double restingHeight,
        RowHeight rowHeight, CommitDelete commitDelete);

    const std::shared_ptr<IndexPathButton>& deleteButton() const { return m_deleteButton; }
    const std::shared_ptr<ui::TapGestureRecognizer>& tapRecognizer() const { return m_tap; }
    const std::optional<ui::IndexPath>& editingIndexPath() const { return m_editing; }

    // A leftward pan: `pan`'s place in the table names the row.
    void swiped(const ui::GestureRecognizer& pan);
    // A rightward pan or a tap: the open row closes.
    void endEdit();
    void setEditing(bool open, const ui::IndexPath& row);
    // The button's action: its row is deleted and the editing ends.
    void deleteItem();

    // The tap that closes the open row leaves the delete button its own taps.
    bool gestureRecognizer_shouldReceiveTouch(ui::GestureRecognizer&, const ui::Touch& touch) override;

    // Sets the container's edit mode and observes its pans, for the time the screen is on top;
    // leaving sets the edit mode again (it is never switched off) and stops observing.
    void observe(ui::NavigationController* navigation);
    void stopObserving(ui::NavigationController* navigation);

private:
    SwipeDeleteController() = default;

    std::shared_ptr<ui::TableView> m_table;
    std::shared_ptr<IndexPathButton> m_deleteButton;
    std::shared_ptr<ui::TapGestureRecognizer> m_tap;
    std::optional<ui::IndexPath> m_editing;
    double m_restingHeight { 0 };
    RowHeight m_rowHeight;
    CommitDelete m_commitDelete;
};
