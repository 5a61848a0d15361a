#pragma once

#include "Account/LoginViewControllerDelegate.h"
#include "Model/Request/LoginHttp.h"
#include "Model/Request/RequestSlot.h"
#include "Shell/Base/ParentController.h"
#include "platform/ui/GestureRecognizer.h"
#include "platform/ui/TextField.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class LoginHttp;
class LoginUnit;

namespace ui {
class Button;
class Label;
class View;
}

// The login screen, scene "loginnav" of the storyboard "Main", and the one login gate of the app:
// a screen whose action needs a reader pushes it (with itself as delegate when it resumes), and a
// successful login stores the user, tells the delegate and pops the screen.
//
// Made plainly and never shown (the registration's login), it has no views: the button, the
// overlay and the pop do nothing, while storing, notices and the delegate call happen.
class LoginViewController : public ParentController,
                            public ui::GestureRecognizerDelegate,
                            public ui::TextFieldDelegate {
public:
    static constexpr const char* kSceneId = "loginnav";
    // Posted after a login, with the number 1 as object.
    static constexpr const char* kLoggedInNotification = "UserLogoutByOtherNoti";
    // Own phone accounts.
    static constexpr int32_t kPhoneAccount = 19;

    // The login button: checks the two fields and starts the login.
    void loginAccountMethods();
    // Starts a login without checks or overlay (`origin` is not used: every account is 19).
    void loginUser_passWord_thirdpart(const std::string& name, const std::string& password, int32_t origin);
    // Every cookie of the transport goes.
    void clearLocalCookieBeforLogin();
    // The login's user becomes the only stored user; the app counts as logged in.
    void saveLoginedUserLocal();
    [[nodiscard]] bool resetLoginMeassge(const std::vector<std::shared_ptr<LoginUnit>>& list);
    // The busy overlay below the title bar; nothing without a view.
    void showActivityView(bool show);
    void registeAccountMethods();
    void forgetPassAction();
    void backButtonClicked() override;
    // A tap beside the fields closes the keyboard.
    void handleSingleTap();

    // The login's reply: a user, or a failure with its text.
    void getdataDidFinished();
    void getdataDidFailed(const std::string& errorMsg);
    bool textFieldShouldReturn(ui::TextField& field) override;
    bool gestureRecognizer_shouldReceiveTouch(ui::GestureRecognizer& recognizer, const ui::Touch& touch) override;

    void viewWillAppear(bool animated) override;

    std::shared_ptr<ui::Button> loginBtn;
    std::shared_ptr<ui::Button> registerBtn;
    std::shared_ptr<ui::Label> tipsLabel;
    std::shared_ptr<ui::Button> passButton;
    std::shared_ptr<ui::Label> infoLabel;
    std::shared_ptr<ui::Label> zhuLabel;
    bool isLoginInBackground = false; // a failure shows no notice and tells the delegate
    int32_t thirdpart = kPhoneAccount;
    std::weak_ptr<LoginViewControllerDelegate> delegate;
    RequestSlot<LoginHttp> httplogin;
    std::shared_ptr<LoginUnit> loginunit;
    std::string password;
    std::vector<std::shared_ptr<LoginUnit>> loginArray;
    std::shared_ptr<ui::View> backview;
    std::shared_ptr<ui::View> separtLineView;
    std::shared_ptr<ui::TextField> loginNameTextFiled;
    std::shared_ptr<ui::TextField> passWordTextFiled;

protected:
    void viewDidLoad() override;

private:
    // The button's face for a login under way (ignores touches) or not.
    void setLoginButtonBusy(bool busy, const std::string& title);
};
