#pragma once

#include "platform/ui/TextView.h"
#include "platform/ui/View.h"

#include <memory>
#include <string>

namespace ui {
class Button;
class Label;
}

class WriteCommentView;

// Hears the comment panel.
class WriteCommentViewDelegate {
public:
    virtual ~WriteCommentViewDelegate() = default;
    // The reader sent a text of two characters or more (untrimmed).
    virtual void writeComment_comment(WriteCommentView& panel, const std::string& text) = 0;
    virtual void close(WriteCommentView& panel) = 0;
};

// The comment input panel: a framed text input with its placeholder, a close and a send button.
// It checks the text itself before it hands it on: blanks and line breaks at the ends do not
// count, and fewer than two characters are refused with a notice. A touch on the panel outside
// the input ends editing. Screens show it through CommentPanelHost.
class WriteCommentView : public ui::View
    , public ui::TextViewDelegate {
public:
    static constexpr const char* kPlaceholder = "请输入评论内容";
    static constexpr const char* kTooShort = "请至少输入两个字符";
    static constexpr const char* kEmpty = "评论内容不能为空";
    static constexpr ui::Size kSize { 320, 124 };

    // The panel as its layout makes it, at the origin with its own size.
    static std::shared_ptr<WriteCommentView> fromLayout();
    WriteCommentView();

    std::weak_ptr<WriteCommentViewDelegate> delegate;
    // The name replied to; empty for a new comment.
    std::string tipsString;
    const std::shared_ptr<ui::View>& kuangView() const { return m_kuangView; }
    const std::shared_ptr<ui::TextView>& commentTextView() const { return m_commentTextView; }
    const std::shared_ptr<ui::Label>& tipsLabel() const { return m_tipsLabel; }
    const std::shared_ptr<ui::Button>& sendButton() const { return m_sendButton; }
    const std::shared_ptr<ui::Button>& closeButton() const { return m_closeButton; }

    // The placeholder for a new comment or a reply ("回复：%@"), shown while the text is empty.
    void reShowPlaceHolderAction();
    void clearContentAction();
    void sendComment();
    void close();

    void textViewDidChange(ui::TextView& textView) override;
    void touchesEnded(const std::vector<const ui::Touch*>& touches) override;

private:
    void showPlaceholderWhileEmpty();

    std::shared_ptr<ui::View> m_kuangView;
    std::shared_ptr<ui::TextView> m_commentTextView;
    std::shared_ptr<ui::Label> m_tipsLabel;
    std::shared_ptr<ui::Button> m_sendButton;
    std::shared_ptr<ui::Button> m_closeButton;
};
