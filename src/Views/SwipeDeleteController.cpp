/*
 * Slides one table row aside to uncover a delete button, then closes or deletes that row. A pan
 * notification from the navigation container reaches swiped, where decide weighs the row under the
 * finger against m_editing, and setEditing moves the cell and the button together. The edit-over
 * notification and a tap both end in endEdit. m_editing is updated before each slide starts, and
 * the completions read it later to learn whether the button may be hidden.
 */
#include "Views/SwipeDeleteController.h"

#include "Shell/Base/MLNavigationController.h"
#include "platform/base/NotificationCenter.h"
#include "platform/ui/Screen.h"
#include "platform/ui/TableView.h"
#include "platform/ui/TableViewCell.h"
#include "platform/ui/TapGestureRecognizer.h"
#include "platform/ui/Touch.h"

SwipeDeleteController::Swipe SwipeDeleteController::decide(const std::optional<ui::IndexPath>& open,
    const std::optional<ui::IndexPath>& underFinger)
{
    if (!underFinger || (open && *open == *underFinger))
        return Swipe::Nothing;
    // With row 3 open, a swipe on row 5 only closes row 3; it takes a second swipe on row 5 to
    // open it.
    return open ? Swipe::CloseOpenRow : Swipe::Open;
}

std::shared_ptr<SwipeDeleteController> SwipeDeleteController::make(std::shared_ptr<ui::TableView> table, double restingHeight,
    RowHeight rowHeight, CommitDelete commitDelete)
{
    // The constructor is private, which rules out make_shared. The shared pointer must exist
    // before the callbacks are wired, as they hold the controller weakly.
    auto controller = std::shared_ptr<SwipeDeleteController>(new SwipeDeleteController());
    controller->m_table = std::move(table);
    controller->m_restingHeight = restingHeight;
    controller->m_rowHeight = std::move(rowHeight);
    controller->m_commitDelete = std::move(commitDelete);
    const double width = ui::Screen::main().bounds().width();
    auto button = std::make_shared<IndexPathButton>(ui::Rect { width, 0, kButtonWidth, restingHeight });
    button->setBackgroundColor(ui::Color::fromRGB255(255, 59, 48));
    button->setTitle("删除");
    button->setAutoresizingMask(ui::FlexibleLeftMargin);
    // Beside the rows, out of sight, the button is hidden until a row opens.
    button->setHidden(true);
    // The controller owns the button and the tap recogniser, so a strong capture in their
    // callbacks would form a cycle and keep the controller and its table alive.
    std::weak_ptr<SwipeDeleteController> weak = controller;
    button->addTarget(controller.get(), ui::ControlEvent::TouchUpInside, [weak] {
        if (auto self = weak.lock())
            self->deleteItem();
    });
    controller->m_table->addSubview(button);
    controller->m_deleteButton = std::move(button);
    controller->m_tap = std::make_shared<ui::TapGestureRecognizer>();
    controller->m_tap->setDelegate(controller);
    controller->m_tap->addTarget(controller.get(), [weak](ui::GestureRecognizer&) {
        if (auto self = weak.lock())
            self->endEdit();
    });
    return controller;
}

bool SwipeDeleteController::gestureRecognizer_shouldReceiveTouch(ui::GestureRecognizer&, const ui::Touch& touch)
{
    // Walks up the superviews because the touch may land on a view inside the button, such as its
    // title.
    for (auto view = touch.view(); view; view = view->superview()) {
        if (view == m_deleteButton)
            return false;
    }
    return true;
}

void SwipeDeleteController::swiped(const ui::GestureRecognizer& pan)
{
    const auto row = m_table->indexPathForRowAtPoint(pan.locationInView(m_table.get()));
    // Open is returned only with a row under the finger and CloseOpenRow only with a row open, so
    // both optionals read below hold a value.
    switch (decide(m_editing, row)) {
    case Swipe::Nothing:
        return;
    case Swipe::CloseOpenRow:
        setEditing(false, *m_editing);
        return;
    case Swipe::Open:
        setEditing(true, *row);
        return;
    }
}

void SwipeDeleteController::endEdit()
{
    if (m_editing)
        setEditing(false, *m_editing);
}

void SwipeDeleteController::setEditing(bool open, const ui::IndexPath& row)
{
    auto cell = m_table->cellForRowAtIndexPath(row);
    const double width = ui::Screen::main().bounds().width();
    // A row scrolled out of view has no cell; the table's own layout then gives its place, and
    // only the button slides.
    const double y = cell ? cell->frame().minY() : m_table->rectForRowAtIndexPath(row).minY();
    const double height = m_rowHeight(row);
    if (open) {
        m_table->addGestureRecognizer(m_tap);
        m_deleteButton->setHidden(false);
        // Sets the start of the slide, outside the animation. On a screen 320 wide the button goes
        // from 320 to 255 while the cell goes from 0 to -65; closing runs the same way back.
        m_deleteButton->setFrame({ width, y, kButtonWidth, height });
        m_deleteButton->indexPath = row;
        m_editing = row;
    } else {
        m_table->removeGestureRecognizer(m_tap);
        m_deleteButton->setFrame({ width - kButtonWidth, y, kButtonWidth, height });
        // endEdit and swiped pass *m_editing itself as row, so this reset ends the value that row
        // refers to. Nothing below may read row.
        m_editing.reset();
    }
    auto button = m_deleteButton;
    std::weak_ptr<SwipeDeleteController> weak = weak_from_this();
    ui::View::animate(kSlideSeconds, [cell, button, open, width] {
        if (cell) {
            auto frame = cell->frame();
            cell->setFrame({ open ? -kButtonWidth : 0, frame.minY(), frame.width(), frame.height() });
        }
        auto place = button->frame();
        button->setFrame({ open ? width - kButtonWidth : width, place.minY(), place.width(), place.height() });
    }, [weak, button](bool finished) {
        // Slid out of sight with no row open since: hidden again.
        auto self = weak.lock();
        // An opening slide also ends here, but m_editing is set by then and the button stays
        // visible. The same test keeps it visible if another row opened during a closing slide.
        if (finished && self && !self->m_editing)
            button->setHidden(true);
    });
}

void SwipeDeleteController::deleteItem()
{
    // A copy, so the path stays the same through the commit even if the button is given another
    // row.
    const auto row = m_deleteButton->indexPath;
    if (!row)
        return;
    m_commitDelete(*row);
    // Cleared directly and not through endEdit: the row has been deleted, and setEditing would
    // look up the cell and the height of whatever now has that index path.
    m_editing.reset();
    m_table->removeGestureRecognizer(m_tap);
    auto button = m_deleteButton;
    const double resting = m_restingHeight;
    // The button shrinks to no height where it stands, and the completion then parks it beyond the
    // right edge at its resting height.
    ui::View::animate(kSlideSeconds, [button] {
        auto place = button->frame();
        button->setFrame({ place.minX(), place.minY(), place.width(), 0 });
    }, [weak = weak_from_this(), button, resting](bool) {
        auto place = button->frame();
        button->setFrame({ ui::Screen::main().bounds().width(), place.minY(), place.width(), resting });
        auto self = weak.lock();
        if (self && !self->m_editing)
            button->setHidden(true);
    });
}

namespace {

void setEditMode(ui::NavigationController* navigation)
{
    // A null controller, or one of another class, is left as it is.
    if (auto container = dynamic_cast<MLNavigationController*>(navigation))
        container->navigationInEdite = true;
}

}

void SwipeDeleteController::observe(ui::NavigationController* navigation)
{
    setEditMode(navigation);
    auto& center = base::NotificationCenter::defaultCenter();
    std::weak_ptr<SwipeDeleteController> weak = weak_from_this();
    center.addObserver(shared_from_this(), MLNavigationController::kEditeGesturePassNotification, nullptr, [weak](const base::Notification& note) {
        auto self = weak.lock();
        // The cast is unchecked: whoever posts this notification must pass the pan recogniser as
        // its object. A null object is ignored.
        auto* pan = static_cast<ui::GestureRecognizer*>(note.object.get());
        if (self && pan)
            self->swiped(*pan);
    });
    center.addObserver(shared_from_this(), MLNavigationController::kEditeOverNotification, nullptr, [weak](const base::Notification&) {
        if (auto self = weak.lock())
            self->endEdit();
    });
}

void SwipeDeleteController::stopObserving(ui::NavigationController* navigation)
{
    setEditMode(navigation);
    // A row that is open at this point stays open, as endEdit is not called here.
    base::NotificationCenter::defaultCenter().removeObserver(this);
}
