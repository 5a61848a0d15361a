#pragma once

#include "Account/CodeCountdown.h"
#include "Account/LoginViewController.h"
#include "Model/Request/HttpRegistration.h"
#include "Model/Request/HttpSubmitRegistration.h"
#include "Model/Request/RequestSlot.h"
#include "Shell/Base/ChoosePersonAreaDelegate.h"
#include "Shell/Base/ParentController.h"
#include "platform/ui/GestureRecognizer.h"
#include "platform/ui/TableViewDataSource.h"
#include "platform/ui/TableViewDelegate.h"
#include "platform/ui/TextField.h"

#include <array>
#include <memory>
#include <string>

class HttpRegistration;
class HttpSubmitRegistration;
class NewAccountUnit;
class ProfileFormBox;
class Registration;

namespace ui {
class Button;
class Label;
class TableView;
class TableViewCell;
class View;
}

namespace testsupport {
class RegistrationViewControllerTestApi;
}

// The phone registration, made from its layout file and pushed; it needs no configuration. The
// reader asks for a text-message code for the number (the button then counts down), types it
// with a password and, optionally, the profile's four fields, and registers; an accepted
// registration logs the new reader in through an unseen login screen and, once that succeeded,
// goes back to the root of the stack.
class RegistrationViewController : public ParentController,
                                   public ui::GestureRecognizerDelegate,
                                   public LoginViewControllerDelegate,
                                   public ui::TableViewDataSource,
                                   public ui::TableViewDelegate,
                                   public ui::TextFieldDelegate,
                                   public ChoosePersonAreaDelegate {
public:
    static constexpr const char* kLayoutName = "RegistrationViewController";

    // The code button: checks the number and asks for the code.
    void getCodeAction();
    // After a code reply: the countdown starts on "success" (unless one runs), then the reply's
    // "msg" shows.
    void showMessage();
    void beginTimer();
    // The "sysid" of the code request.
    static std::string deviceUDID();
    // The "注册账号" button: checks the form and registers.
    void registerAction();
    void areaClicked();
    void chooseInfoBack_county(const std::string& city, const std::string& county) override;
    void succesChangeAccount() override;
    // Closes the keyboard (the short footer), then shows or dismisses the busy overlay.
    void showActivityView(bool show);
    void backButtonClicked() override;
    void handleSingleTap();

    // The code request's reply, and the registration's.
    void codeDidFinished();
    void codeDidFailed();
    void registrationDidFinished();
    void registrationDidFailed();
    void textFieldDidBeginEditing(ui::TextField& field) override;
    bool gestureRecognizer_shouldReceiveTouch(ui::GestureRecognizer& recognizer, const ui::Touch& touch) override;
    int numberOfSectionsInTableView(ui::TableView&) override { return 3; }
    int tableView_numberOfRowsInSection(ui::TableView&, int) override { return 1; }
    std::shared_ptr<ui::TableViewCell> tableView_cellForRowAtIndexPath(ui::TableView& tableView, const ui::IndexPath& indexPath) override;
    double tableView_heightForRowAtIndexPath(ui::TableView& tableView, const ui::IndexPath& indexPath) override;

    void viewWillAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;

protected:
    void viewDidLoad() override;

private:
    friend class testsupport::RegistrationViewControllerTestApi;

    std::shared_ptr<RegistrationViewController> self();
    std::shared_ptr<ui::TableViewCell> makeCell(int section);
    void useShortFooter();
    std::string typed(const std::shared_ptr<ui::TextField>& field) const;

    std::shared_ptr<ui::TableView> contentTableView;
    RequestSlot<HttpRegistration> httpRegistration;
    RequestSlot<HttpSubmitRegistration> httpsubmitregistration;
    std::shared_ptr<Registration> registrationUnit;
    std::shared_ptr<NewAccountUnit> submitregistrationUnit;
    std::shared_ptr<ui::TextField> phoneNumTextFiled;
    std::shared_ptr<ui::TextField> vertificationTextFiled;
    std::shared_ptr<ui::TextField> passwordTextfiled;
    std::shared_ptr<ui::TextField> nameField;
    std::shared_ptr<ui::TextField> departField;
    std::shared_ptr<ui::TextField> positionField;
    std::shared_ptr<ui::Label> areaLabel;
    std::shared_ptr<ui::Button> reGetVertificationButton;
    CodeCountdown countdown { CodeCountdown::Style::Registration };
    std::string city;
    std::string county;
    std::shared_ptr<LoginViewController> loginViewController; // the unseen login after registering
    std::shared_ptr<ui::View> footerView; // while a field is edited
    std::shared_ptr<ui::View> blankView;

    std::array<std::shared_ptr<ui::TableViewCell>, 3> m_cells;
    std::shared_ptr<ProfileFormBox> m_form;
};
