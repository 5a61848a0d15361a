/*
 * Turns the busy overlay into a text strip by removing its mask and spinner and stretching the
 * square over the whole frame.
 */
#include "Views/CommonAutoAlertView.h"

#include "platform/ui/ActivityIndicator.h"
#include "platform/ui/Label.h"

std::shared_ptr<CommonAutoAlertView> CommonAutoAlertView::initWithMsg(const std::string& message)
{
    ui::Rect frame { 50, 360, 220, 44 };
    auto view = std::make_shared<CommonAutoAlertView>(frame);
    view->m_textLabel->setText(message);
    // showForView refills the label from this stored message, so setting the label alone would not
    // last.
    view->setMsgStr(message);
    view->m_transparent->removeFromSuperview();
    view->setFrame(frame);
    // Nothing is showing yet, so this only stores the time; showForView starts the timer.
    view->setDuration(1);
    view->m_bezelView->setFrame({ 0, 0, 220, 44 });
    view->m_textLabel->setFrame({ 0, 7, 220, 30 });
    view->m_activity->removeFromSuperview();
    return view;
}
