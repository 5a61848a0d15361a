/*
 * Shows an image and a title side by side over a background image, each chosen by the control's
 * state. The setters store values in maps keyed by state, then updateContent copies the current
 * ones into the label and image view and asks for drawing and layout. Measuring and layout read
 * the same current values, so a change to the maps or the state has to be followed by
 * updateContent.
 */
#include "platform/ui/Button.h"

#include "platform/gfx/Painter.h"

#include <algorithm>

namespace ui {

Button::Button()
    : Button(Rect {})
{
}

Button::Button(Rect frame)
    : Control(frame)
    , m_titleLabel(std::make_shared<Label>())
    , m_imageView(std::make_shared<ImageView>())
{
    m_titleLabel->setTextAlignment(TextAlignment::Center);
    m_titleLabel->setTextColor(Color::whiteColor());
    m_titleLabel->setFont(Font::systemFont(15));
    addSubview(m_imageView);
    addSubview(m_titleLabel);
}

// Matches the whole state number first, then falls back to the normal state's entry, and gives
// null when neither exists. A value stored for one state therefore does not serve a state number
// that combines it with another. The pointer leads into the map, so callers copy from it at once.
template<typename T>
const T* Button::lookUp(const std::map<unsigned, T>& values, unsigned state)
{
    auto it = values.find(state);
    if (it == values.end())
        it = values.find(ControlStateNormal);
    return it == values.end() ? nullptr : &it->second;
}

void Button::setTitle(std::string title, unsigned state)
{
    m_titles[state] = std::move(title);
    updateContent();
}

// Answers only what was set for exactly this state, without the fallback to normal that
// currentTitle has.
std::string Button::title(unsigned state) const
{
    auto it = m_titles.find(state);
    return it == m_titles.end() ? std::string {} : it->second;
}

void Button::setTitleColor(Color color, unsigned state)
{
    m_titleColors[state] = color;
    updateContent();
}

std::optional<Color> Button::titleColor(unsigned state) const
{
    auto it = m_titleColors.find(state);
    return it == m_titleColors.end() ? std::nullopt : std::optional<Color>(it->second);
}

void Button::setImage(std::shared_ptr<Image> image, unsigned state)
{
    m_images[state] = std::move(image);
    updateContent();
}

std::shared_ptr<Image> Button::image(unsigned state) const
{
    auto it = m_images.find(state);
    return it == m_images.end() ? nullptr : it->second;
}

void Button::setBackgroundImage(std::shared_ptr<Image> image, unsigned state)
{
    m_backgroundImages[state] = std::move(image);
    updateContent();
}

std::shared_ptr<Image> Button::backgroundImage(unsigned state) const
{
    auto it = m_backgroundImages.find(state);
    return it == m_backgroundImages.end() ? nullptr : it->second;
}

std::string Button::currentTitle() const
{
    const auto* title = lookUp(m_titles, state());
    return title ? *title : std::string {};
}

Color Button::currentTitleColor() const
{
    const auto* color = lookUp(m_titleColors, state());
    return color ? *color : Color::whiteColor();
}

std::shared_ptr<Image> Button::currentImage() const
{
    const auto* image = lookUp(m_images, state());
    return image ? *image : nullptr;
}

std::shared_ptr<Image> Button::currentBackgroundImage() const
{
    const auto* image = lookUp(m_backgroundImages, state());
    return image ? *image : nullptr;
}

void Button::setContentEdgeInsets(EdgeInsets insets)
{
    m_contentEdgeInsets = insets;
    setNeedsLayout();
}

void Button::setTitleEdgeInsets(EdgeInsets insets)
{
    m_titleEdgeInsets = insets;
    setNeedsLayout();
}

void Button::setImageEdgeInsets(EdgeInsets insets)
{
    m_imageEdgeInsets = insets;
    setNeedsLayout();
}

void Button::setEnabled(bool enabled)
{
    // The base class goes first, because updateContent picks its values by the state this call
    // changes.
    Control::setEnabled(enabled);
    updateContent();
}

void Button::setSelected(bool selected)
{
    Control::setSelected(selected);
    updateContent();
}

void Button::setHighlighted(bool highlighted)
{
    Control::setHighlighted(highlighted);
    updateContent();
}

void Button::updateContent()
{
    // The label needs the new text before the next layout, since titleSize measures the label
    // itself.
    m_titleLabel->setText(currentTitle());
    m_titleLabel->setTextColor(currentTitleColor());
    m_imageView->setImage(currentImage());
    setNeedsDisplay();
    setNeedsLayout();
}

Size Button::titleSize() const
{
    // Without a title the label counts for no room at all, whatever it would measure.
    return currentTitle().empty() ? Size {} : m_titleLabel->sizeThatFits({});
}

Size Button::sizeThatFits(Size) const
{
    auto image = currentImage();
    Size imageSize = image ? image->size() : Size {};
    Size title = titleSize();
    // Title and image insets are left out: they shift the parts in layout and do not make the
    // button larger.
    return { imageSize.width + title.width + m_contentEdgeInsets.left + m_contentEdgeInsets.right,
        std::max(imageSize.height, title.height) + m_contentEdgeInsets.top + m_contentEdgeInsets.bottom };
}

void Button::layoutSubviews()
{
    Rect content = bounds().inset(m_contentEdgeInsets);
    auto image = currentImage();
    Size imageSize = image ? image->size() : Size {};
    imageSize.width = std::min(imageSize.width, content.width());
    imageSize.height = std::min(imageSize.height, content.height());
    // The title keeps its measured width while it fits beside the image (less its own insets).
    Size title = titleSize();
    // With content 100 wide, an image of 30 and title insets of 5 on each side, a title measuring
    // 80 gets 60. The floor of zero keeps the width from going negative when the image fills the
    // content.
    title.width = std::min(title.width,
        std::max(0.0, content.width() - imageSize.width - m_titleEdgeInsets.left - m_titleEdgeInsets.right));
    title.height = std::min(title.height, content.height());
    // Centres the pair as one: in content 100 wide from 0, an image of 20 and a title of 50 leave
    // 30, so the image starts at 15 and the title at 35.
    double left = content.minX() + (content.width() - imageSize.width - title.width) / 2;
    // Image and title sit side by side in the middle; their insets move them, half the difference
    // of each pair of sides, without changing their size.
    auto shifted = [](Rect frame, EdgeInsets insets) {
        // A left inset of 10 with a right one of 0 moves the part 5 to the right; equal insets
        // cancel out.
        return Rect(frame.minX() + (insets.left - insets.right) / 2, frame.minY() + (insets.top - insets.bottom) / 2,
            frame.width(), frame.height());
    };
    m_imageView->setFrame(shifted(Rect(left, content.midY() - imageSize.height / 2, imageSize.width, imageSize.height), m_imageEdgeInsets));
    m_titleLabel->setFrame(shifted(Rect(left + imageSize.width, content.midY() - title.height / 2, title.width, title.height), m_titleEdgeInsets));
}

void Button::draw(Painter& painter)
{
    if (auto background = currentBackgroundImage())
        painter.drawImage(*background, bounds());
}

}
