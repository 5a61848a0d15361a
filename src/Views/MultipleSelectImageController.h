#pragma once

#include "Shell/Base/ParentController.h"
#include "Views/PhotoPickerModel.h"
#include "Views/SelectImageDelegate.h"
#include "Views/ZelkAssetCellDelegate.h"
#include "platform/ui/TableView.h"
#include "platform/ui/TableViewDataSource.h"
#include "platform/ui/TableViewDelegate.h"

#include <memory>
#include <set>
#include <string>
#include <vector>

namespace services {
class PhotoLibrary;
}

// The multi-photo picker, presented modally: every photo of the library as a grid of thumbnails,
// three to a row, newest first; the reader ticks up to `totalCount` of them (the handed-in
// pictures included, and ticked). "确定" hands the chosen list to the delegate and closes;
// "取消" only closes. The grid fills once, when the library has been read; each thumbnail is
// made at its tile's pixel size off the main loop when its row is first shown, and shows when it
// arrives.
//
//     auto picker = MultipleSelectImageController::initWithChooseArr(attachments);
//     picker->totalCount = 3;
//     picker->delegate = composer;
//     composer->presentViewController(picker, true);
class MultipleSelectImageController : public ParentController,
                                      public ui::TableViewDataSource,
                                      public ui::TableViewDelegate,
                                      public ZelkAssetCellDelegate {
public:
    static constexpr int deniedAlertTag = 20;
    static constexpr const char* deniedAlertMessage = "获取照片库信息需要开启定位服务。\n步骤：设置>定位服务(开启)";

    static std::shared_ptr<MultipleSelectImageController> initWithChooseArr(const std::vector<std::shared_ptr<ImageEntity>>& chosen);

    void okAction();
    void cancelButtonClicked();
    // Reads the library into the grid; run once, when the view has loaded.
    void showprepareBackupPhotos();

    // ZelkAssetCellDelegate
    void zelkAssetSelectAction(const std::shared_ptr<ImageEntity>& entity) override;
    // The grid.
    int tableView_numberOfRowsInSection(ui::TableView&, int section) override;
    std::shared_ptr<ui::TableViewCell> tableView_cellForRowAtIndexPath(ui::TableView& tableView, const ui::IndexPath& indexPath) override;
    double tableView_heightForRowAtIndexPath(ui::TableView& tableView, const ui::IndexPath&) override;
    bool tableView_shouldHighlightRowAtIndexPath(ui::TableView&, const ui::IndexPath&) override { return false; }

    // Shows the status strip in front of the screen's views.
    void viewWillAppear(bool animated) override;

    std::vector<std::shared_ptr<ImageEntity>>& selectArray() { return m_model.selectArray; }
    const std::vector<std::shared_ptr<ImageEntity>>& showArray() const { return m_model.showArray; }
    std::weak_ptr<SelectImageDelegate> delegate;
    int totalCount { 0 }; // 0 until the caller sets it: every choice is refused

    const std::shared_ptr<ui::TableView>& contentTableView() const { return m_contentTableView; }
    // The height of the title bar: 64 with the status bar above it (system 7 and later), else 44.
    static double titleBarHeight();

protected:
    void viewDidLoad() override;

private:
    // Asks the library for the entity's thumbnail at the tile's pixel size, once.
    void requestThumbnail(const std::shared_ptr<ImageEntity>& entity, double gridWidth);

    PhotoPickerModel m_model;
    std::set<const ImageEntity*> m_thumbnailsAsked;
    std::shared_ptr<ui::TableView> m_contentTableView;
    std::shared_ptr<services::PhotoLibrary> m_library;
};
