#pragma once

#include "platform/ui/ActionSheet.h"
#include "platform/ui/AlertView.h"
#include "platform/ui/ViewController.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace ui {

enum class AlertControllerStyle { Alert, ActionSheet };
enum class AlertActionStyle { Default, Cancel, Destructive };

struct AlertAction {
    std::string title;
    AlertActionStyle style { AlertActionStyle::Default };
    std::function<void()> handler {};
};

// The alert of systems from version 8: a screen presents it over itself (the screen stays on
// screen and hears no disappearance), and it shows its actions as an alert or an action sheet
// of the same look as AlertView and ActionSheet, one button per action in the order added. A tap
// on a button dismisses the controller and runs the action's handler.
//
// While presented its choice is listed with the Application's visible alerts or action sheets;
// tests answer it there with clickButtonAtIndex, the index being the action's.
class AlertController : public ViewController, public AlertViewDelegate, public ActionSheetDelegate {
public:
    explicit AlertController(std::string title, std::string message = {}, AlertControllerStyle style = AlertControllerStyle::Alert);

    const std::string& title() const { return m_title; }
    const std::string& message() const { return m_message; }

    void addAction(AlertAction action);
    const std::vector<AlertAction>& actions() const { return m_actions; }

    // The alert or action sheet shown while the controller is on screen, else null.
    std::shared_ptr<ModalChoice> choice() const;

    bool coversPresenter() const override { return false; }

    void alertViewClickedButtonAtIndex(AlertView&, int index) override { tapped(index); }
    void actionSheetClickedButtonAtIndex(ActionSheet&, int index) override { tapped(index); }

protected:
    void loadView() override;
    void viewWillAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;

private:
    void tapped(int index);

    std::string m_title;
    std::string m_message;
    AlertControllerStyle m_style;
    std::vector<AlertAction> m_actions;
    std::shared_ptr<ModalChoice> m_choice;
};

}
