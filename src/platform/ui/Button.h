#pragma once

#include "platform/ui/Control.h"
#include "platform/gfx/EdgeInsets.h"
#include "platform/gfx/Image.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"

#include <map>
#include <memory>
#include <optional>
#include <string>

namespace ui {

// A control with a title, a title colour, an image and a background image for each state. A
// state without its own value shows the normal state's.
class Button : public Control {
public:
    Button();
    explicit Button(Rect frame);

    void setTitle(std::string title, unsigned state = ControlStateNormal);
    // The value set for exactly that state, or empty.
    std::string title(unsigned state = ControlStateNormal) const;
    void setTitleColor(Color color, unsigned state = ControlStateNormal);
    std::optional<Color> titleColor(unsigned state = ControlStateNormal) const;
    void setImage(std::shared_ptr<Image> image, unsigned state = ControlStateNormal);
    std::shared_ptr<Image> image(unsigned state = ControlStateNormal) const;
    void setBackgroundImage(std::shared_ptr<Image> image, unsigned state = ControlStateNormal);
    std::shared_ptr<Image> backgroundImage(unsigned state = ControlStateNormal) const;

    // What the button shows in its present state.
    std::string currentTitle() const;
    Color currentTitleColor() const;
    std::shared_ptr<Image> currentImage() const;
    std::shared_ptr<Image> currentBackgroundImage() const;

    const std::shared_ptr<Label>& titleLabel() const { return m_titleLabel; }
    const std::shared_ptr<ImageView>& imageView() const { return m_imageView; }
    // The title's font (the title label's).
    const Font& font() const { return m_titleLabel->font(); }
    void setFont(Font font)
    {
        m_titleLabel->setFont(std::move(font));
        setNeedsLayout();
    }

    EdgeInsets contentEdgeInsets() const { return m_contentEdgeInsets; }
    void setContentEdgeInsets(EdgeInsets insets);
    void setTitleEdgeInsets(EdgeInsets insets);
    void setImageEdgeInsets(EdgeInsets insets);

    void setEnabled(bool enabled) override;
    void setSelected(bool selected) override;
    void setHighlighted(bool highlighted) override;

    // The image's size and the title's measured one-line size side by side, with the content
    // insets around them.
    Size sizeThatFits(Size size) const override;
    // Image on the left, title to its right, each at its own size (the title cut to the width
    // left beside the image), both centred in the content rectangle.
    void layoutSubviews() override;
    // The current state's background image over the bounds (its title and image are subviews).
    void draw(Painter& painter) override;

private:
    template<typename T>
    static const T* lookUp(const std::map<unsigned, T>& values, unsigned state);
    void updateContent();
    Size titleSize() const;

    std::map<unsigned, std::string> m_titles;
    std::map<unsigned, Color> m_titleColors;
    std::map<unsigned, std::shared_ptr<Image>> m_images;
    std::map<unsigned, std::shared_ptr<Image>> m_backgroundImages;
    std::shared_ptr<Label> m_titleLabel;
    std::shared_ptr<ImageView> m_imageView;
    EdgeInsets m_contentEdgeInsets;
    EdgeInsets m_titleEdgeInsets;
    EdgeInsets m_imageEdgeInsets;
};

}
