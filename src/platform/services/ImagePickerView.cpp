/*
 * Builds the picker's screen, a title bar with a cancel button above a grid, a message or a
 * shutter, and passes taps on through onCancel, onItem and onShutter. showItems fills three lists
 * that share one index: the items, their thumbnails and whether each was asked for. The table then
 * asks for rows, and filling a row requests the thumbnails it lacks. Each one that arrives is
 * stored and brings on a reload, which fills the rows again from the lists.
 */
#include "platform/services/ImagePickerView.h"

#include "platform/gfx/Color.h"
#include "platform/gfx/Font.h"
#include "platform/gfx/Image.h"
#include "platform/services/PhotoAsset.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/Screen.h"
#include "platform/ui/TableViewCell.h"

#include <array>
#include <cmath>
#include <utility>

namespace services {

namespace {

const ui::Color kBarColor = ui::Color::fromRGB255(248, 248, 248);
const ui::Color kTint = ui::Color::fromRGB255(0, 122, 255);
const ui::Color kEmptyTile = ui::Color::fromRGB255(60, 60, 60);
constexpr const char* kPlayMark = "player_play.png";

// One row of the picker's grid: a tile per column, each showing the item at its index.
class PickerGridRow final : public ui::TableViewCell {
public:
    static constexpr const char* reuseIdentifier = "ImagePickerRow";

    explicit PickerGridRow(double width)
        : ui::TableViewCell(ui::TableViewCellStyle::Default, reuseIdentifier)
    {
        const double side = ImagePickerView::tileSide(width);
        // The same sum as tableView_heightForRowAtIndexPath gives; change both together, or rows
        // and tiles no longer fit.
        setFrame({ 0, 0, width, side + ImagePickerView::kGap });
        setSelectionStyle(ui::TableViewCellSelectionStyle::None);
        for (size_t column = 0; column < ImagePickerView::kColumns; ++column) {
            // The gap follows each tile: with a side of 78 and a gap of 2 the tiles begin at 0, 80
            // and 160.
            auto tile = std::make_shared<ui::Button>(ui::Rect { double(column) * (side + ImagePickerView::kGap), 0, side, side });
            tile->setBackgroundColor(kEmptyTile);
            // The item is looked up at the time of the tap, so a reused row reports what it shows
            // now and not what it first showed.
            tile->addTarget(this, ui::ControlEvent::TouchUpInside, [this, column] {
                if (onTile && items[column] >= 0)
                    onTile(size_t(items[column]));
            });
            contentView()->addSubview(tile);
            tiles[column] = std::move(tile);
        }
    }

    std::array<std::shared_ptr<ui::Button>, ImagePickerView::kColumns> tiles;
    // Signed, to leave room for -1. The zeros it starts with mean nothing until
    // tableView_cellForRowAtIndexPath has filled in each column.
    std::array<long, ImagePickerView::kColumns> items {}; // the item each tile shows, -1 for none
    std::function<void(size_t)> onTile;
};

}

// The way to create the view: build calls shared_from_this, which works only once a shared_ptr
// owns the object and would throw in the constructor.
std::shared_ptr<ImagePickerView> ImagePickerView::make(ui::Rect frame, const std::string& title)
{
    auto view = std::make_shared<ImagePickerView>(frame);
    view->build(title);
    return view;
}

ImagePickerView::ImagePickerView(ui::Rect frame)
    : View(frame)
{
}

void ImagePickerView::build(const std::string& title)
{
    const double width = bounds().width();
    setAutoresizingMask(ui::FlexibleWidth | ui::FlexibleHeight);
    setBackgroundColor(ui::Color::whiteColor());
    std::weak_ptr<ImagePickerView> weak = std::static_pointer_cast<ImagePickerView>(shared_from_this());

    auto bar = std::make_shared<ui::View>(ui::Rect { 0, 0, width, kBarHeight });
    bar->setBackgroundColor(kBarColor);
    auto heading = std::make_shared<ui::Label>(ui::Rect { 70, 20, width - 140, 44 });
    heading->setFont(ui::Font::boldSystemFont(17));
    heading->setTextAlignment(ui::TextAlignment::Center);
    heading->setTextColor(ui::Color::blackColor());
    heading->setText(title);
    bar->addSubview(heading);
    m_cancel = std::make_shared<ui::Button>(ui::Rect { width - 64, 20, 64, 44 });
    m_cancel->setTitle(kCancelTitle);
    m_cancel->setFont(ui::Font::systemFont(17));
    m_cancel->setTitleColor(kTint);
    // The view owns the button, so a strong pointer here would be a cycle. onCancel is read at the
    // tap, which lets the controller set it after make has returned.
    m_cancel->addTarget(this, ui::ControlEvent::TouchUpInside, [weak] {
        if (auto self = weak.lock(); self && self->onCancel)
            self->onCancel();
    });
    bar->addSubview(m_cancel);
    // Drawn within the bar's last half point, so the grid, which begins at kBarHeight, does not
    // cover it.
    auto line = std::make_shared<ui::View>(ui::Rect { 0, kBarHeight - 0.5, width, 0.5 });
    line->setBackgroundColor(ui::Color::fromRGB255(200, 200, 200));
    bar->addSubview(line);
    addSubview(bar);

    const ui::Rect below { 0, kBarHeight, width, bounds().height() - kBarHeight };
    m_grid = std::make_shared<ui::TableView>(below);
    m_grid->setSeparatorStyle(ui::TableViewCellSeparatorStyle::None);
    m_grid->setDataSource(weak);
    m_grid->setDelegate(weak);
    // Grid and message both start hidden; showItems, showMessage or showShutter decides what
    // appears.
    m_grid->setHidden(true);
    addSubview(m_grid);

    m_message = std::make_shared<ui::Label>(ui::Rect { 20, kBarHeight, width - 40, below.height() / 2 });
    m_message->setFont(ui::Font::systemFont(17));
    m_message->setTextAlignment(ui::TextAlignment::Center);
    m_message->setTextColor(ui::Color::fromRGB255(130, 130, 130));
    m_message->setNumberOfLines(0);
    m_message->setHidden(true);
    addSubview(m_message);
}

void ImagePickerView::showItems(std::vector<std::shared_ptr<PhotoAsset>> items, const std::string& emptyMessage)
{
    m_items = std::move(items);
    // Both lists must have the new length before reloadData, since filling a row indexes them
    // without a check of their own.
    m_thumbnails.assign(m_items.size(), nullptr);
    m_asked.assign(m_items.size(), false);
    if (m_items.empty()) {
        showMessage(emptyMessage);
        return;
    }
    m_message->setHidden(true);
    m_grid->setHidden(false);
    m_grid->reloadData();
}

void ImagePickerView::showMessage(const std::string& message)
{
    // The items stay in their list, but tileForItem answers null while the grid is hidden.
    m_grid->setHidden(true);
    m_message->setText(message);
    m_message->setHidden(false);
}

void ImagePickerView::showShutter()
{
    m_grid->setHidden(true);
    m_message->setHidden(true);
    setBackgroundColor(ui::Color::blackColor());
    // A second call only hides the grid and the message again; the button is made once.
    if (m_shutter)
        return;
    const double width = bounds().width();
    // Centred, with 30 points left below: in a view of 320 by 480 it stands at x 120 and y 370 and
    // ends at 450. The corner radius of 40, half its side, makes it round.
    m_shutter = std::make_shared<ui::Button>(ui::Rect { (width - 80) / 2, bounds().height() - 110, 80, 80 });
    m_shutter->setBackgroundColor(ui::Color::whiteColor());
    m_shutter->layer().setCornerRadius(40);
    m_shutter->setTitle(kShutterTitle);
    m_shutter->setFont(ui::Font::systemFont(17));
    m_shutter->setTitleColor(ui::Color::blackColor());
    std::weak_ptr<ImagePickerView> weak = std::static_pointer_cast<ImagePickerView>(shared_from_this());
    m_shutter->addTarget(this, ui::ControlEvent::TouchUpInside, [weak] {
        if (auto self = weak.lock(); self && self->onShutter)
            self->onShutter();
    });
    addSubview(m_shutter);
}

std::shared_ptr<ui::Button> ImagePickerView::tileForItem(size_t index)
{
    if (index >= m_items.size() || m_grid->isHidden())
        return nullptr;
    // Lays out the rows first, so that a reload still waiting for layout does not hide the row
    // looked for. With four columns item 9 is in row 2, column 1; a row the table does not have at
    // hand gives null.
    m_grid->layoutIfNeeded();
    auto row = std::dynamic_pointer_cast<PickerGridRow>(m_grid->cellForRowAtIndexPath({ 0, int(index / kColumns) }));
    return row ? row->tiles[index % kColumns] : nullptr;
}

int ImagePickerView::tableView_numberOfRowsInSection(ui::TableView&, int)
{
    // Rounds up: with four columns 8 items take 2 rows, 9 take 3 and none take 0.
    return int((m_items.size() + kColumns - 1) / kColumns);
}

double ImagePickerView::tableView_heightForRowAtIndexPath(ui::TableView& tableView, const ui::IndexPath&)
{
    return tileSide(tableView.bounds().width()) + kGap;
}

std::shared_ptr<ui::TableViewCell> ImagePickerView::tableView_cellForRowAtIndexPath(ui::TableView& tableView, const ui::IndexPath& indexPath)
{
    // A reused row still carries the state of its former place, so everything that depends on the
    // items is set again below, for each column.
    auto row = std::dynamic_pointer_cast<PickerGridRow>(tableView.dequeueReusableCell(PickerGridRow::reuseIdentifier));
    if (!row)
        row = std::make_shared<PickerGridRow>(tableView.bounds().width());
    std::weak_ptr<ImagePickerView> weak = std::static_pointer_cast<ImagePickerView>(shared_from_this());
    // Weak again, because the view owns the grid and the grid its rows.
    row->onTile = [weak](size_t index) {
        if (auto self = weak.lock(); self && self->onItem)
            self->onItem(index);
    };
    for (size_t column = 0; column < kColumns; ++column) {
        const size_t index = size_t(indexPath.row) * kColumns + column;
        auto& tile = row->tiles[column];
        // Columns past the last item: with 9 items in four columns, row 2 shows item 8 and hides
        // the other three tiles.
        if (index >= m_items.size()) {
            row->items[column] = -1;
            tile->setHidden(true);
            continue;
        }
        row->items[column] = long(index);
        tile->setHidden(false);
        // Null until the thumbnail has arrived, which also clears the picture a reused tile had
        // before; the play mark below is cleared for photos in the same way.
        tile->setBackgroundImage(m_thumbnails[index]);
        const bool video = m_items[index]->type() == PhotoAsset::Type::Video;
        tile->setImage(video ? ui::Image::named(kPlayMark) : nullptr);
        requestThumbnail(index);
    }
    return row;
}

// Rows are filled again at each reload and each time they come into sight, so m_asked keeps a
// waiting item from being asked for twice. It stays set after a failed thumbnail too, until
// showItems brings a new list.
void ImagePickerView::requestThumbnail(size_t index)
{
    if (m_thumbnails[index] || m_asked[index])
        return;
    m_asked[index] = true;
    // The side in whole pixels: a tile of 78 points at scale 2 asks for 156.
    const int side = int(std::lround(tileSide(m_grid->bounds().width()) * ui::Screen::main().scale()));
    std::weak_ptr<ImagePickerView> weak = std::static_pointer_cast<ImagePickerView>(shared_from_this());
    // Held weakly, so a request does not keep alive an item that the list has dropped. A dropped
    // item locks to null and then matches no item in the list.
    std::weak_ptr<PhotoAsset> asset = m_items[index];
    m_items[index]->requestThumbnail(side, [weak, asset, index](std::shared_ptr<ui::Image> thumbnail) {
        auto self = weak.lock();
        // The items may have been replaced since.
        if (!self || !thumbnail || index >= self->m_items.size() || self->m_items[index] != asset.lock())
            return;
        // Stored before the reload, so the row filled next finds the thumbnail and makes no new
        // request; otherwise the tile would stay empty.
        self->m_thumbnails[index] = std::move(thumbnail);
        // The thumbnails that arrive in one turn of the loop show with one reload.
        self->m_grid->reloadDataSoon();
    });
}

}
