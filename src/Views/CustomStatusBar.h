#pragma once

#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/Window.h"

#include <memory>
#include <string>

// A message strip over the status bar that slides in from the right edge of the screen with an
// icon and a line of text, and out again.
class CustomStatusBar : public ui::Window {
public:
    static constexpr double Height = 22;
    static constexpr double SlideDuration = 0.5;

    CustomStatusBar();

    // Where the strip and its parts go for a text `textWidth` wide on a screen `screenWidth`
    // wide: it starts just off the right edge and slides to `shown`.
    struct Placement {
        ui::Rect start;
        ui::Rect icon;
        ui::Rect label;
        ui::Rect shown;
    };
    // A status message: the icon and text centred in a 106-pt strip, 120 pt of it on screen.
    static Placement statusPlacement(double textWidth, double screenWidth);
    // A system message: the strip shows the icon and the whole text, 45 pt more than the text.
    static Placement systemPlacement(double textWidth, double screenWidth);

    // The text measured in the 13-pt system font within 110 × 22.
    void showStatusMessage(const std::string& text);
    // The text measured within (screen width − 50) × 22.
    void showSystemMessage(const std::string& text);
    // Slides off to the right in 0.5 s, then empties the text and hides.
    void hideAction();

    const std::shared_ptr<ui::ImageView>& iconImageView() const { return m_iconImageView; }
    const std::shared_ptr<ui::Label>& messageLabel() const { return m_messageLabel; }

    // The ground picture tiled over the strip.
    void draw(ui::Painter& painter) override;

private:
    void present(const std::string& text, const Placement& placement);

    std::shared_ptr<ui::Image> m_ground;
    std::shared_ptr<ui::ImageView> m_iconImageView;
    std::shared_ptr<ui::Label> m_messageLabel;
};
