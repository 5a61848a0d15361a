#pragma once

#include "platform/ui/TableView.h"
#include "platform/ui/TableViewDataSource.h"
#include "platform/ui/TableViewDelegate.h"
#include "platform/ui/View.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace ui {
class Button;
class Image;
class Label;
}

namespace services {

class PhotoAsset;

// The image picker's screen: a title bar with the picker's title and "取消", and under it one of
// - the library's items as a grid of square thumbnails, four to a row, a tap on one choosing it;
// - the camera's shutter;
// - a line saying why there is nothing to choose (no camera, an empty or unreadable album).
// Each thumbnail is made by the library at its tile's size in pixels, off the main loop, when its
// row first shows; a video without a thumbnail shows as a dark tile with a play mark.
class ImagePickerView : public ui::View, public ui::TableViewDataSource, public ui::TableViewDelegate {
public:
    static constexpr double kBarHeight = 64; // the status strip's 20 and the bar's 44
    static constexpr size_t kColumns = 4;
    static constexpr double kGap = 2;
    static constexpr const char* kCancelTitle = "取消";
    static constexpr const char* kShutterTitle = "拍照";

    static std::shared_ptr<ImagePickerView> make(ui::Rect frame, const std::string& title);
    explicit ImagePickerView(ui::Rect frame); // use make

    // The reader's acts.
    std::function<void(size_t index)> onItem;
    std::function<void()> onCancel;
    std::function<void()> onShutter;

    // The grid of these items, or the message when there are none.
    void showItems(std::vector<std::shared_ptr<PhotoAsset>> items, const std::string& emptyMessage);
    // The message alone, in place of the grid.
    void showMessage(const std::string& message);
    // The camera's shutter in place of the grid.
    void showShutter();

    const std::vector<std::shared_ptr<PhotoAsset>>& items() const { return m_items; }
    const std::shared_ptr<ui::Button>& cancelButton() const { return m_cancel; }
    const std::shared_ptr<ui::Button>& shutterButton() const { return m_shutter; }
    const std::shared_ptr<ui::TableView>& gridView() const { return m_grid; }
    const std::shared_ptr<ui::Label>& messageLabel() const { return m_message; }
    // The tile of item `index` while its row is on screen, else null.
    std::shared_ptr<ui::Button> tileForItem(size_t index);
    // The thumbnail the tile of item `index` shows, null before it has come.
    std::shared_ptr<ui::Image> thumbnailOfItem(size_t index) const { return index < m_thumbnails.size() ? m_thumbnails[index] : nullptr; }
    // A tile's side in points, for a grid `width` wide.
    static double tileSide(double width) { return (width - kGap * double(kColumns - 1)) / double(kColumns); }

    // The grid.
    int tableView_numberOfRowsInSection(ui::TableView&, int section) override;
    std::shared_ptr<ui::TableViewCell> tableView_cellForRowAtIndexPath(ui::TableView& tableView, const ui::IndexPath& indexPath) override;
    double tableView_heightForRowAtIndexPath(ui::TableView& tableView, const ui::IndexPath&) override;
    bool tableView_shouldHighlightRowAtIndexPath(ui::TableView&, const ui::IndexPath&) override { return false; }

private:
    void build(const std::string& title);
    void requestThumbnail(size_t index);

    std::vector<std::shared_ptr<PhotoAsset>> m_items;
    std::vector<std::shared_ptr<ui::Image>> m_thumbnails; // by item, as they came
    std::vector<bool> m_asked; // by item: its thumbnail was asked for
    std::shared_ptr<ui::Button> m_cancel;
    std::shared_ptr<ui::Button> m_shutter;
    std::shared_ptr<ui::TableView> m_grid;
    std::shared_ptr<ui::Label> m_message;
};

}
