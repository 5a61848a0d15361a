#pragma once

#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/TextField.h"
#include "platform/ui/View.h"

#include <memory>
#include <optional>
#include <string>

namespace ui {

class SearchBar;

// Told what happens in a search bar; every operation is optional.
class SearchBarDelegate {
public:
    virtual ~SearchBarDelegate() = default;
    virtual bool searchBarShouldBeginEditing(SearchBar&) { return true; }
    virtual void searchBarTextDidBeginEditing(SearchBar&) { }
    virtual bool searchBarShouldEndEditing(SearchBar&) { return true; }
    virtual void searchBarTextDidEndEditing(SearchBar&) { }
    // After each typed change, with the new text.
    virtual void searchBarTextDidChange(SearchBar&, const std::string&) { }
    // The keyboard's search key.
    virtual void searchBarSearchButtonClicked(SearchBar&) { }
    virtual void searchBarCancelButtonClicked(SearchBar&) { }
};

// A search field on a bar 44 pt high, with a Cancel button ("取消") on the right while
// showsCancelButton. The field (searchField) is an ordinary TextField whose events the bar
// passes on to its delegate; the bar's background is a view of its own that a screen may
// restyle or remove.
class SearchBar : public View {
public:
    static constexpr double barHeight = 44;
    static constexpr const char* cancelTitle = "取消";

    // The platform's appearance setting for bar-button items inside search bars: the title
    // attributes of the normal state that the Cancel button of every bar made from then on takes.
    struct CancelButtonAppearance {
        std::optional<Color> titleColor;
        std::optional<Size> titleShadowOffset;
    };
    static CancelButtonAppearance& cancelButtonAppearance();

    SearchBar();
    explicit SearchBar(Rect frame);
    ~SearchBar() override;

    const std::string& text() const { return m_field->text(); }
    void setText(std::string text) { m_field->setText(std::move(text)); }
    const std::string& placeholder() const { return m_field->placeholder(); }
    void setPlaceholder(std::string placeholder) { m_field->setPlaceholder(std::move(placeholder)); }
    TextInputTraits& traits() { return m_field->traits(); }

    bool showsCancelButton() const { return m_showsCancelButton; }
    void setShowsCancelButton(bool shows, bool animated = false);

    std::weak_ptr<SearchBarDelegate> delegate() const { return m_delegate; }
    void setDelegate(std::weak_ptr<SearchBarDelegate> delegate) { m_delegate = std::move(delegate); }

    const std::shared_ptr<TextField>& searchField() const { return m_field; }
    const std::shared_ptr<Button>& cancelButton() const { return m_cancelButton; }
    const std::shared_ptr<ImageView>& backgroundView() const { return m_background; }

    // Editing is the field's: these pass to it.
    bool canBecomeFirstResponder() const override { return m_field->canBecomeFirstResponder(); }
    bool becomeFirstResponder() override { return m_field->becomeFirstResponder(); }
    bool resignFirstResponder() override { return m_field->resignFirstResponder(); }
    bool isEditing() const { return m_field->isEditing(); }

    // The present width, 44 high.
    Size sizeThatFits(Size size) const override;
    void layoutSubviews() override;

private:
    class Bridge;
    friend class Bridge;

    std::shared_ptr<Bridge> m_bridge;
    std::shared_ptr<ImageView> m_background;
    std::shared_ptr<TextField> m_field;
    std::shared_ptr<Button> m_cancelButton;
    std::weak_ptr<SearchBarDelegate> m_delegate;
    bool m_showsCancelButton { false };
};

}
