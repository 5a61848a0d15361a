#pragma once

#include <memory>
#include <string>

class MTRequest;

namespace ui { class ViewController; }

// Which of the two password-recovery roads the code and password screens are on, and where it
// ends, both set by the screen that opens the road rather than read from the login state: a
// reader can count as logged in while finding a forgotten password from the login screen.
struct RecoveryRoad {
    enum class Kind {
        Change, // from the personal settings: the logged-in reader's own number; the stored user follows
        Find, // from the forgotten-password editor: a typed number; no stored user is touched
    };
    Kind kind = Kind::Find;
    // The screen the road goes back to after the new password is set.
    std::weak_ptr<ui::ViewController> opener;

    // A step of the road on the server: a form POST to "user.php" with "m" "getpass", "act" and
    // the number as "telnum", ready for the step's own fields and reply handlers.
    static std::shared_ptr<MTRequest> request(const char* act, const std::string& phone);
};
