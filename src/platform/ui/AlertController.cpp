/*
 * Turns a list of actions into an AlertView or an ActionSheet when its view is about to appear,
 * and acts as that choice's delegate. The buttons are made from the actions once, so actions have
 * to be added before then. Button and action share an index, which is how tapped finds the
 * handler. m_choice owns the alert or sheet until the view disappears.
 */
#include "platform/ui/AlertController.h"

#include "platform/ui/Screen.h"

namespace ui {

AlertController::AlertController(std::string title, std::string message, AlertControllerStyle style)
    : m_title(std::move(title))
    , m_message(std::move(message))
    , m_style(style)
{
}

void AlertController::addAction(AlertAction action)
{
    m_actions.push_back(std::move(action));
}

std::shared_ptr<ModalChoice> AlertController::choice() const
{
    return m_choice && m_choice->isVisible() ? m_choice : nullptr;
}

void AlertController::loadView()
{
    // The choice draws the dimmed cover; this view only holds the place over the presenter.
    auto view = std::make_shared<View>(Screen::main().bounds());
    view->setAutoresizingMask(FlexibleWidth | FlexibleHeight);
    view->setBackgroundColor(Color::clearColor());
    setView(std::move(view));
}

void AlertController::viewWillAppear(bool)
{
    auto self = std::static_pointer_cast<AlertController>(weak_from_this().lock());
    int cancel = -1;
    for (size_t i = 0; i < m_actions.size(); ++i) {
        // The first cancel action wins when there are several; with none the index stays -1.
        if (m_actions[i].style == AlertActionStyle::Cancel && cancel < 0)
            cancel = int(i);
    }
    if (m_style == AlertControllerStyle::Alert) {
        auto alert = std::make_shared<AlertView>(m_title, m_message, std::static_pointer_cast<AlertViewDelegate>(self));
        for (const auto& action : m_actions)
            alert->addButtonWithTitle(action.title);
        // Set afterwards rather than passed as a cancel title, because the constructor would make
        // that button 0 and shift the others away from their actions' indices.
        alert->setCancelButtonIndex(cancel);
        m_choice = alert;
        alert->show();
    } else {
        auto sheet = std::make_shared<ActionSheet>(m_title, std::static_pointer_cast<ActionSheetDelegate>(self));
        for (const auto& action : m_actions)
            sheet->addButtonWithTitle(action.title);
        sheet->setCancelButtonIndex(cancel);
        m_choice = sheet;
        sheet->showInView(view());
    }
}

void AlertController::viewWillDisappear(bool)
{
    // Dismissed by its presenter rather than by a tap: the choice goes without a click.
    if (auto shown = choice())
        shown->dismissWithClickedButtonIndex(-1, false);
    m_choice.reset();
}

void AlertController::tapped(int index)
{
    if (index < 0 || size_t(index) >= m_actions.size())
        return;
    // Dismissing can drop the last outside reference to this controller, so it is held here, and
    // the handler is copied out of m_actions before the dismissal.
    auto keep = weak_from_this().lock();
    auto handler = m_actions[size_t(index)].handler;
    dismissViewControllerAnimated(true);
    // An action without a handler just dismisses.
    if (handler)
        handler();
}

}
