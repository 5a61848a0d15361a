/*
 * Runs the comment input panel: it keeps the placeholder in step with the text, checks the length
 * on sending and passes the result to a weakly held delegate. The constructor only builds the
 * views; fromLayout also connects the buttons and the text delegate. Editing, clearing and
 * restyling all end in the same check that shows or hides the placeholder.
 */
#include "News/Detail/WriteCommentView.h"

#include "platform/base/Text.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/Notice.h"
#include "platform/ui/TextView.h"
#include "platform/ui/Window.h"

namespace {

std::shared_ptr<ui::Button> panelButton(const char* title, ui::Rect frame)
{
    auto button = std::make_shared<ui::Button>(frame);
    button->setTitle(title);
    button->setTitleColor(ui::Color::fromRGB255(60, 60, 60));
    return button;
}

}

// The wiring happens here and not in the constructor because it needs a shared pointer to the
// finished panel. A panel made by the constructor alone has no button actions.
std::shared_ptr<WriteCommentView> WriteCommentView::fromLayout()
{
    auto panel = std::make_shared<WriteCommentView>();
    panel->m_commentTextView->setDelegate(std::static_pointer_cast<ui::TextViewDelegate>(panel));
    // The panel owns the buttons, so a strong pointer in their actions would form a cycle and keep
    // the panel alive.
    std::weak_ptr<WriteCommentView> weakPanel = panel;
    panel->m_sendButton->addTarget(panel.get(), ui::ControlEvent::TouchUpInside, [weakPanel] {
        if (auto self = weakPanel.lock())
            self->sendComment();
    });
    panel->m_closeButton->addTarget(panel.get(), ui::ControlEvent::TouchUpInside, [weakPanel] {
        if (auto self = weakPanel.lock())
            self->close();
    });
    return panel;
}

WriteCommentView::WriteCommentView()
    : ui::View({ 0, 0, kSize.width, kSize.height })
    , m_kuangView(std::make_shared<ui::View>(ui::Rect { 10, 44, 300, 70 }))
    , m_commentTextView(std::make_shared<ui::TextView>(ui::Rect { 0, 0, 300, 70 }))
    , m_tipsLabel(std::make_shared<ui::Label>(ui::Rect { 6, 7, 288, 20 }))
    , m_sendButton(panelButton("发送", { 260, 7, 50, 30 }))
    , m_closeButton(panelButton("取消", { 10, 7, 50, 30 }))
{
    setBackgroundColor(ui::Color::fromRGB255(244, 244, 244));
    layer().setBorderWidth(0.5);
    layer().setBorderColor(ui::Color::fromRGB255(215, 215, 215));
    m_kuangView->setBackgroundColor(ui::Color::whiteColor());
    m_commentTextView->setFont(ui::Font::systemFont(15));
    m_commentTextView->setBackgroundColor(ui::Color::clearColor());
    m_tipsLabel->setFont(ui::Font::systemFont(15));
    m_tipsLabel->setTextColor(ui::Color::fromRGB255(212, 212, 216));
    m_tipsLabel->setBackgroundColor(ui::Color::clearColor());
    // The label lies over the text input and would otherwise take the touches meant for it.
    m_tipsLabel->setUserInteractionEnabled(false);
    m_tipsLabel->setText(kPlaceholder);
    m_kuangView->addSubview(m_commentTextView);
    m_kuangView->addSubview(m_tipsLabel);
    addSubview(m_kuangView);
    addSubview(m_sendButton);
    addSubview(m_closeButton);
}

void WriteCommentView::reShowPlaceHolderAction()
{
    m_kuangView->layer().setCornerRadius(3);
    m_kuangView->setClipsToBounds(true);
    m_kuangView->layer().setBorderWidth(0.5);
    m_kuangView->layer().setBorderColor(ui::Color::fromRGB255(215, 215, 215));
    // Reads tipsString at the time of the call, so set the name first: "Ann" gives "回复：Ann".
    m_tipsLabel->setText(tipsString.empty() ? kPlaceholder : base::Text::format("回复：%s", tipsString.c_str()));
    showPlaceholderWhileEmpty();
}

void WriteCommentView::clearContentAction()
{
    m_commentTextView->setText("");
    // Refreshes the placeholder directly instead of relying on a change callback for text set by
    // code.
    reShowPlaceHolderAction();
}

void WriteCommentView::showPlaceholderWhileEmpty()
{
    m_tipsLabel->setHidden(!m_commentTextView->text().empty());
}

void WriteCommentView::textViewDidChange(ui::TextView&)
{
    showPlaceholderWhileEmpty();
}

void WriteCommentView::touchesEnded(const std::vector<const ui::Touch*>&)
{
    endEditing(true);
}

void WriteCommentView::sendComment()
{
    const std::string text = m_commentTextView->text();
    // Only the trimmed length is tested, while the text goes on as typed: " a " counts 1 and is
    // too short, blanks alone count 0 and are empty, " ab " passes with its blanks.
    const size_t length = base::Text::length(base::Text::trim(text));
    if (length < 2) {
        // The notice appears on the window, or on the panel itself while it is in none.
        auto host = window() ? std::static_pointer_cast<ui::View>(window()) : shared_from_this();
        ui::Notice::showText(host, length == 1 ? kTooShort : kEmpty, ui::Notice::defaultDelay);
        return;
    }
    // The input is not cleared here; clearContentAction does that when called.
    if (auto listener = delegate.lock())
        listener->writeComment_comment(*this, text);
}

void WriteCommentView::close()
{
    if (auto listener = delegate.lock())
        listener->close(*this);
}
