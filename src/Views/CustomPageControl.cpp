/*
 * Restyles the page control's subviews, taking each one's index as its page number.
 */
#include "Views/CustomPageControl.h"

#include "platform/ui/ImageView.h"

void CustomPageControl::updateDots()
{
    const auto dots = subviews();
    for (size_t i = 0; i < dots.size(); ++i) {
        const bool current = int(i) == currentPage();
        ui::Rect frame = dots[i]->frame();
        // The origin stays, so a dot grows or shrinks from its top left corner; without an active
        // picture its size becomes zero.
        frame.size = m_activeImage ? m_activeImage->size() : ui::Size {};
        dots[i]->setFrame(frame);
        if (auto picture = std::dynamic_pointer_cast<ui::ImageView>(dots[i]))
            picture->setImage(current ? m_activeImage : m_inactiveImage);
        else
            dots[i]->setBackgroundColor(current ? ui::Color::fromRGB255(212, 44, 44) : ui::Color::fromRGB255(82, 82, 82));
    }
}
