#pragma once

#include "platform/gfx/Image.h"
#include "platform/ui/PageControl.h"

#include <memory>

// A page control that keeps a picture for the current page's dot and one for the others. Only
// updateDots draws the dots with them, and nothing calls it, so the dots keep the platform's look.
class CustomPageControl : public ui::PageControl {
public:
    using PageControl::PageControl;

    const std::shared_ptr<ui::Image>& activeImage() const { return m_activeImage; }
    void setActiveImage(std::shared_ptr<ui::Image> image) { m_activeImage = std::move(image); }
    const std::shared_ptr<ui::Image>& inactiveImage() const { return m_inactiveImage; }
    void setInactiveImage(std::shared_ptr<ui::Image> image) { m_inactiveImage = std::move(image); }

    // Each dot takes the active picture's size: a picture dot shows the active or inactive
    // picture, any other dot red for the current page and grey otherwise.
    void updateDots();

private:
    std::shared_ptr<ui::Image> m_activeImage;
    std::shared_ptr<ui::Image> m_inactiveImage;
};
