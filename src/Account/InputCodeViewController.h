#pragma once

#include "Account/CodeCountdown.h"
#include "Account/RecoveryRoad.h"
#include "Model/Request/MTRequest.h"
#include "Model/Request/RequestSlot.h"
#include "Shell/Base/ParentController.h"

#include <cstdint>
#include <memory>
#include <string>

namespace ui {
class Button;
class Label;
class TextField;
}

// "填写验证码": the first screen of the password recovery. It asks the server to send a
// text-message code to `phone` as soon as it loads, counts down on its button until the code may
// be asked for again, and has the typed code checked by "下一步"; an accepted code opens the
// new-password screen on the same road.
//
// The opener sets `road` (and `phone` on the find road); an empty `phone` becomes the logged-in
// reader's number when the screen loads.
class InputCodeViewController : public ParentController {
public:
    // Asks for the code again (also the code button's action).
    void getCodeAction();
    // "下一步": checks the typed code.
    void rightbuttonClicked() override;
    // Closes the keyboard, then shows or dismisses the busy overlay below the title bar.
    void showActivityView(bool show);
    void backButtonClicked() override;

    void viewWillAppear(bool animated) override;
    void viewDidDisappear(bool animated) override;

    std::shared_ptr<ui::Label> errLabel; // covers the "sent to" line while shown
    std::shared_ptr<ui::TextField> editeTextField;
    RequestSlot<MTRequest> codeRequest;
    RequestSlot<MTRequest> checkRequest;
    std::string phone;
    std::shared_ptr<ui::Button> codeButton;
    CodeCountdown countdown { CodeCountdown::Style::Recovery };
    RecoveryRoad road;

protected:
    void viewDidLoad() override;

private:
    std::shared_ptr<InputCodeViewController> self();
    void codeReplied(const std::string& body);
    void codeFailed();
    void checkReplied(const std::string& body, const std::string& code);
    void checkFailed();
    void showButton(const CodeCountdown::Face& face);
};
