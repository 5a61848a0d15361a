#pragma once

#include "Model/Request/MTRequest.h"
#include "Model/Request/RequestSlot.h"
#include "Shell/Base/ChoosePersonAreaDelegate.h"
#include "Shell/Base/ParentController.h"
#include "platform/ui/GestureRecognizer.h"
#include "platform/ui/TableViewDataSource.h"
#include "platform/ui/TableViewDelegate.h"
#include "platform/ui/TextField.h"

#include <memory>
#include <string>
#include <vector>

class LoginUnit;
class ProfileFormBox;

namespace ui {
class Label;
class TableView;
class TableViewCell;
}

// The profile completion ("完善信息"), pushed plainly by a screen whose content reply said
// "no_rights". The reader gives a name, an area, a work unit and a position; a successful
// submission updates the stored user, raises `infoCommit` and pops one level, so that the caller
// reloads (ProfileReturn). The back arrow leaves the caller too: it pops to the screen below it.
//
// The drag-back navigation takes no picture when one is pushed and removes none when it is popped.
class AddInfoViewController : public ParentController,
                              public ui::TableViewDataSource,
                              public ui::TableViewDelegate,
                              public ChoosePersonAreaDelegate,
                              public ui::GestureRecognizerDelegate,
                              public ui::TextFieldDelegate {
public:
    static constexpr double kFormHeight = 275;
    static constexpr double kActionHeight = 55;
    static constexpr double kSpacerHeight = 265;

    // Checks the form and sends it; a new submission replaces one still under way.
    void commitAction();
    void areaClicked();
    void chooseInfoBack_county(const std::string& city, const std::string& county) override;
    void textFieldDidBeginEditing(ui::TextField& field) override;
    void handleSingleTap();
    bool gestureRecognizer_shouldReceiveTouch(ui::GestureRecognizer& recognizer, const ui::Touch& touch) override;
    // Ends editing; YES shows the busy overlay below the title bar, NO dismisses it.
    void showActivityView(bool show);
    [[nodiscard]] bool resetLoginMeassge(const std::vector<std::shared_ptr<LoginUnit>>& list);
    void backButtonClicked() override;
    // Pushed, it leaves no drag-back note for the screen beneath (nor drops one when popped).
    bool notesScreenBeneathForDragBack() const override { return false; }

    int tableView_numberOfRowsInSection(ui::TableView& tableView, int section) override;
    std::shared_ptr<ui::TableViewCell> tableView_cellForRowAtIndexPath(ui::TableView& tableView, const ui::IndexPath& indexPath) override;
    double tableView_heightForRowAtIndexPath(ui::TableView& tableView, const ui::IndexPath& indexPath) override;

    void viewWillAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;

    std::shared_ptr<ui::TableView> contentTableView;
    std::shared_ptr<LoginUnit> loginunit;
    RequestSlot<MTRequest> commiRequest;
    std::shared_ptr<ProfileFormBox> form;
    std::string city;
    std::string county;
    bool isEditing = true; // the keyboard is up: the spacer row takes its height

protected:
    void viewDidLoad() override;

private:
    std::shared_ptr<AddInfoViewController> self();
    void setEditing(bool editing);
    void received(const std::string& body);
    void failed();
    std::shared_ptr<ui::TableViewCell> makeCell(int row);

    std::vector<std::shared_ptr<ui::TableViewCell>> m_cells { 3 };
};
