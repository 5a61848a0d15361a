/*
 * Lends a test the members of one registration screen through a reference, which means the screen
 * must outlive this object. Request slots, reply units and the countdown come back writable, so a
 * test can stand in for a reply or drive the countdown itself; views, fields and the chosen city
 * and county can only be read or used in place. Since these are references, one saved earlier
 * still shows the current value.
 */
#pragma once

#include "Account/RegistrationViewController.h"

#include <memory>
#include <string>

namespace testsupport {

// The registration's views and state that only tests reach: its table and fields, the code
// button and its countdown, the chosen area and the replies heard.
//
//     testsupport::RegistrationViewControllerTestApi inside(*registration);
//     inside.phoneNumTextFiled()->setText("13800000000");
class RegistrationViewControllerTestApi {
public:
    explicit RegistrationViewControllerTestApi(RegistrationViewController& screen)
        : m_screen(screen)
    {
    }

    const std::shared_ptr<ui::TableView>& contentTableView() const { return m_screen.contentTableView; }
    // The screen's own slot, not a copy: whatever the test does to it is what the screen finds
    // next.
    RequestSlot<HttpRegistration>& httpRegistration() const { return m_screen.httpRegistration; }
    RequestSlot<HttpSubmitRegistration>& httpsubmitregistration() const { return m_screen.httpsubmitregistration; }
    std::shared_ptr<Registration>& registrationUnit() const { return m_screen.registrationUnit; }
    std::shared_ptr<NewAccountUnit>& submitregistrationUnit() const { return m_screen.submitregistrationUnit; }
    const std::shared_ptr<ui::TextField>& phoneNumTextFiled() const { return m_screen.phoneNumTextFiled; }
    const std::shared_ptr<ui::TextField>& vertificationTextFiled() const { return m_screen.vertificationTextFiled; }
    const std::shared_ptr<ui::TextField>& passwordTextfiled() const { return m_screen.passwordTextfiled; }
    const std::shared_ptr<ui::TextField>& nameField() const { return m_screen.nameField; }
    const std::shared_ptr<ui::TextField>& departField() const { return m_screen.departField; }
    const std::shared_ptr<ui::TextField>& positionField() const { return m_screen.positionField; }
    const std::shared_ptr<ui::Label>& areaLabel() const { return m_screen.areaLabel; }
    const std::shared_ptr<ui::Button>& reGetVertificationButton() const { return m_screen.reGetVertificationButton; }
    CodeCountdown& countdown() const { return m_screen.countdown; }
    // Copy the string to compare before and after a change; a saved reference changes along with
    // the screen.
    const std::string& city() const { return m_screen.city; }
    const std::string& county() const { return m_screen.county; }
    const std::shared_ptr<LoginViewController>& loginViewController() const { return m_screen.loginViewController; }
    const std::shared_ptr<ui::View>& footerView() const { return m_screen.footerView; }
    const std::shared_ptr<ui::View>& blankView() const { return m_screen.blankView; }

private:
    RegistrationViewController& m_screen;
};

}
