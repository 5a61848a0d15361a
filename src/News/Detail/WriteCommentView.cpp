#include "News/Detail/WriteCommentView.h"

#include "platform/base/Text.h"
#include "platform/ui/Button.h"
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

std::shared_ptr<WriteCommentView> WriteCommentView::fromLayout()
{
    auto panel = std::make_shared<WriteCommentView>();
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
    , m_commentTextView(std::make_shared<ui::TextView>(ui::Rect { 10, 44, 300, 66 }))
    , m_sendButton(panelButton("发送", { 260, 7, 50, 30 }))
    , m_closeButton(panelButton("取消", { 10, 7, 50, 30 }))
{
    setBackgroundColor(ui::Color::fromRGB255(240, 240, 240));
    m_commentTextView->setFont(ui::Font::systemFont(15));
    m_commentTextView->setBackgroundColor(ui::Color::whiteColor());
    m_commentTextView->layer().setBorderWidth(0.5);
    m_commentTextView->layer().setBorderColor(ui::Color::fromRGB255(200, 200, 200));
    m_commentTextView->layer().setCornerRadius(4);
    addSubview(m_commentTextView);
    addSubview(m_sendButton);
    addSubview(m_closeButton);
}

void WriteCommentView::reShowPlaceHolderAction()
{
    m_commentTextView->layer().setBorderColor(ui::Color::fromRGB255(200, 200, 200));
    m_commentTextView->setPlaceholder(tipsString.empty() ? kPlaceholder : base::Text::format("回复：%s", tipsString.c_str()));
}

void WriteCommentView::clearContentAction()
{
    m_commentTextView->setText("");
    reShowPlaceHolderAction();
}

void WriteCommentView::sendComment()
{
    const std::string text = m_commentTextView->text();
    const size_t length = base::Text::length(base::Text::trim(text));
    if (length < 2) {
        auto host = window() ? std::static_pointer_cast<ui::View>(window()) : shared_from_this();
        ui::Notice::showText(host, length == 1 ? kTooShort : kEmpty, ui::Notice::defaultDelay);
        return;
    }
    if (auto listener = delegate.lock())
        listener->writeComment_comment(*this, text);
}

void WriteCommentView::close()
{
    if (auto listener = delegate.lock())
        listener->close(*this);
}
