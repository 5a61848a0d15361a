#pragma once

#include "Account/ChangeInfoDelegate.h"
#include "Model/Request/HttpChangeInfo.h"
#include "Model/Request/RequestSlot.h"
#include "Shell/Base/ParentController.h"
#include "platform/ui/TextInputTraits.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

class LoginUnit;

namespace ui { class TextField; }

// The one-field editor, created plainly with `showType`, `showInfo` and (for the personal
// settings) `delegate`. By `showType`: 0 the nickname, sent to the server at once and stored with
// the logged-in reader; 1 the number whose password was forgotten, which starts the recovery's
// find road; 2, 3, 4 the full name, department and position, handed back to the delegate.
class ModifyPersonInfoViewController : public ParentController {
public:
    // What the editor shows and says for a `showType`.
    struct Kind {
        std::string_view title;
        std::string_view placeholder;
        std::string_view rightTitle;
        ui::KeyboardType keyboard;
        std::string_view emptyNotice;
        bool operator==(const Kind&) const = default;
    };
    // None for a `showType` outside 0..4.
    static std::optional<Kind> kindFor(int32_t showType);

    // The right title-bar button.
    void rightbuttonClicked() override;
    [[nodiscard]] bool resetLoginMeassge(const std::vector<std::shared_ptr<LoginUnit>>& list);
    // Closes the keyboard, then shows or dismisses the busy overlay below the title bar.
    void showActivityView(bool show);
    void backButtonClicked() override { goback(); }

    void viewWillAppear(bool animated) override;

    std::shared_ptr<ui::TextField> editeTextField;
    RequestSlot<HttpChangeInfo> httpchangename; // made on the first nickname and kept
    std::weak_ptr<ChangeInfoDelegate> delegate;
    int32_t showType = 0;
    std::string showInfo; // the text the field starts with

protected:
    void viewDidLoad() override;

private:
    std::shared_ptr<ModifyPersonInfoViewController> self();
    void sendNickname(const std::string& nickname);
    void nicknameAccepted(const std::string& nickname);
    void findPassword(const std::string& phone);
};
