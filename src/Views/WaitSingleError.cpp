/*
 * Fills the view with one error label and lays a clear button over it, both sized once from the
 * bounds at construction; WaitMutibleError uses the label factory too.
 */
#include "Views/WaitSingleError.h"

#include "platform/ui/Button.h"
#include "platform/ui/Label.h"

WaitSingleError::WaitSingleError(ui::Rect frame)
    : View(frame)
{
    ui::Rect whole = bounds();
    m_errLabel = makeErrorLabel(whole, "很抱歉，无法与服务器连接");
    // The factory allows any number of lines; this message is held to one.
    m_errLabel->setNumberOfLines(1);
    addSubview(m_errLabel);
    m_btn = std::make_shared<ui::Button>(whole);
    m_btn->setBackgroundColor(ui::Color::clearColor());
    // Added after the label, so it lies on top and takes taps anywhere in the view.
    addSubview(m_btn);
}

std::shared_ptr<ui::Label> WaitSingleError::makeErrorLabel(ui::Rect frame, std::string text)
{
    auto label = std::make_shared<ui::Label>(frame);
    label->setBackgroundColor(ui::Color::clearColor());
    label->setTextColor(ui::Color::fromRGB255(155, 155, 155));
    label->setNumberOfLines(0);
    label->setTextAlignment(ui::TextAlignment::Center);
    label->setText(std::move(text));
    return label;
}
