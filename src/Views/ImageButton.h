#pragma once

#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/View.h"

#include <memory>
#include <string>

// An 18-pt icon with a title to its right (its font shrinking to fit the title's width) and a button over the whole view, whose action the
// owner gives.
class ImageButton : public ui::View {
public:
    ImageButton() : ImageButton(ui::Rect {}) { }
    explicit ImageButton(ui::Rect frame);

    const std::shared_ptr<ui::ImageView>& iconView() const { return m_iconView; }
    const std::shared_ptr<ui::Label>& titleLabe() const { return m_titleLabe; }
    const std::shared_ptr<ui::Button>& actionButton() const { return m_actionButton; }
    const std::string& value() const { return m_value; }
    void setValue(std::string value) { m_value = std::move(value); }
    int selected() const { return m_selected; }
    void setSelected(int selected) { m_selected = selected; }

private:
    std::shared_ptr<ui::ImageView> m_iconView;
    std::shared_ptr<ui::Label> m_titleLabe;
    std::shared_ptr<ui::Button> m_actionButton;
    std::string m_value;
    int m_selected { 0 };
};
