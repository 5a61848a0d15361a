#pragma once

#include "Account/RecoveryRoad.h"
#include "Model/Request/MTRequest.h"
#include "Model/Request/RequestSlot.h"
#include "Shell/Base/ParentController.h"

#include <memory>
#include <string>
#include <vector>

class LoginUnit;

namespace ui {
class Label;
class TextField;
class View;
}

// "修改密码": the last screen of the password recovery, made from its layout file by the code
// screen with the number, the accepted code and the road. "完成" sends the new password; on
// success the change road stores it with the logged-in reader and logs the reader in again with
// it (PasswordRelogin), and either road goes back to the screen that opened it.
class NewPasswordViewController : public ParentController {
public:
    static constexpr const char* kLayoutName = "NewPasswordViewController";

    // "完成": checks the typed password and sends it.
    void rightbuttonClicked() override;
    [[nodiscard]] bool resetLoginMeassge(const std::vector<std::shared_ptr<LoginUnit>>& list);
    // Closes the keyboard, then shows or dismisses the busy overlay below the title bar.
    void showActivityView(bool show);
    void backButtonClicked() override;

    void viewWillAppear(bool animated) override;

    // From the layout file.
    std::shared_ptr<ui::View> bgView;
    std::shared_ptr<ui::TextField> editField;
    std::shared_ptr<ui::Label> tipsLabel;

    RequestSlot<MTRequest> commitRequest;
    std::string phone;
    std::string code; // the code the server accepted
    RecoveryRoad road;

protected:
    void viewDidLoad() override;

private:
    void replied(const std::string& body, const std::string& password);
    // The change road's password goes with the logged-in reader, the last stored user, who is
    // then logged in again with it.
    void storeChangedPassword(const std::string& password);
};
