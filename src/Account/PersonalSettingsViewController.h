#pragma once

#include "Account/ChangeInfoDelegate.h"
#include "Account/PersonalSettingsModel.h"
#include "Shell/Base/ChoosePersonAreaDelegate.h"
#include "Shell/Base/ParentController.h"
#include "platform/ui/TableViewDataSource.h"
#include "platform/ui/TableViewDelegate.h"

#include <memory>
#include <string>

namespace ui {
class Button;
class TableView;
}

// "个人设置": the reader's profile as a grouped table: favourites; nickname, gender and the
// password change; for paper subscribers full name, area, department and position; and the
// logout button. Rows open the favourites, the one-field editor, the password change and the area
// picker. The nickname is sent by its editor at once; gender and the profile fields are collected
// and sent when the screen closes by its back arrow or by a drag back. Logout sends nothing.
//
// Opened by the left drawer's account button (from its layout file) and by the person centre
// (created plainly).
class PersonalSettingsViewController : public ParentController,
                                       public ui::TableViewDataSource,
                                       public ui::TableViewDelegate,
                                       public ChangeInfoDelegate,
                                       public ChoosePersonAreaDelegate {
public:
    static constexpr const char* kLayoutName = "PersonalSettingsViewController";

    void maleButtonClicked();
    void feMaleButtonClicked();
    void changeInfoAction(const std::string& text) override;
    void chooseInfoBack_county(const std::string& city, const std::string& county) override;
    void backButtonClicked() override;
    // Sends the collected gender and profile edits.
    void viewWillClose() override;
    // Forgets the reader and pops the screen, sending no pending edit.
    void logoutAction();

    int numberOfSectionsInTableView(ui::TableView&) override { return PersonalSettingsModel::kSections; }
    int tableView_numberOfRowsInSection(ui::TableView&, int section) override { return PersonalSettingsModel::rowsInSection(section); }
    std::shared_ptr<ui::TableViewCell> tableView_cellForRowAtIndexPath(ui::TableView& tableView, const ui::IndexPath& indexPath) override;
    double tableView_heightForRowAtIndexPath(ui::TableView& tableView, const ui::IndexPath& indexPath) override;
    double tableView_heightForHeaderInSection(ui::TableView&, int) override { return 12; }
    double tableView_heightForFooterInSection(ui::TableView&, int section) override;
    std::shared_ptr<ui::View> tableView_viewForHeaderInSection(ui::TableView&, int) override;
    std::shared_ptr<ui::View> tableView_viewForFooterInSection(ui::TableView&, int section) override;
    bool tableView_shouldHighlightRowAtIndexPath(ui::TableView&, const ui::IndexPath& indexPath) override;
    void tableView_didSelectRowAtIndexPath(ui::TableView& tableView, const ui::IndexPath& indexPath) override;

    void viewWillAppear(bool animated) override;

    std::shared_ptr<ui::TableView> contentTableView;
    // The reader's copy, the gender, `infoChange` and `modifyType`; made when the view loads.
    PersonalSettingsModel edits { nullptr };
    std::shared_ptr<ui::Button> maleButton; // of the gender row as last built
    std::shared_ptr<ui::Button> femaleButton;
    std::shared_ptr<ui::Button> logoutButton;

protected:
    void viewDidLoad() override;

private:
    std::shared_ptr<PersonalSettingsViewController> self();
    void push(const std::shared_ptr<ui::ViewController>& screen);
    void addGenderControls(ui::View& content);
};
