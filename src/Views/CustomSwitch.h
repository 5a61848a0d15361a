#pragma once

#include "platform/gfx/Image.h"
#include "platform/ui/Button.h"
#include "platform/ui/Control.h"

#include <cstdint>
#include <memory>

class CustomSwitch;

namespace ui {
class GestureRecognizer;
}

class CustomSwitchDelegate {
public:
    virtual ~CustomSwitchDelegate() = default;
    // Told of each new status (1 on, 0 off).
    virtual void customSwitchSetStatus(CustomSwitch&, uint64_t) { }
};

// A two-state switch of two image buttons sliding inside a rounded 40 × 18 window, switched by a
// tap or a drag. The buttons rest at translation 22 when (status is 1) equals (arrange is 1),
// else at 0, and move there in 0.2 s.
//
// Made from its layout (`fromLayout`: a 40 × 18 window holding the buttons tagged 1 and 2, set
// up at the first drawing) or in code (`withImages`).
class CustomSwitch : public ui::Control {
public:
    static constexpr double Width = 40;
    static constexpr double Height = 18;
    static constexpr double MoveDuration = 0.2;

    explicit CustomSwitch(ui::Rect frame);
    static std::shared_ptr<CustomSwitch> fromLayout(ui::Rect frame);
    static std::shared_ptr<CustomSwitch> withImages(std::shared_ptr<ui::Image> onImage, std::shared_ptr<ui::Image> offImage,
        uint64_t arrange);

    const std::shared_ptr<ui::Image>& onImage() const { return m_onImage; }
    void setOnImage(std::shared_ptr<ui::Image> image) { m_onImage = std::move(image); }
    const std::shared_ptr<ui::Image>& offImage() const { return m_offImage; }
    void setOffImage(std::shared_ptr<ui::Image> image) { m_offImage = std::move(image); }
    // Held strongly, as the switch has always held it.
    const std::shared_ptr<CustomSwitchDelegate>& delegate() const { return m_delegate; }
    void setDelegate(std::shared_ptr<CustomSwitchDelegate> delegate) { m_delegate = std::move(delegate); }
    // 1: the off button sits left of the on button; 0: the reverse.
    uint64_t arrange() const { return m_arrange; }
    void setArrange(uint64_t arrange) { m_arrange = arrange; }
    uint64_t status() const { return m_status; }
    // Moves the buttons when the status changes, swaps the window's two subviews in every case,
    // and tells the delegate.
    void setStatus(uint64_t status);

    const std::shared_ptr<ui::View>& customSwitch() const { return m_customSwitch; }
    const std::shared_ptr<ui::Button>& onButton() const { return m_onButton; }
    const std::shared_ptr<ui::Button>& offButton() const { return m_offButton; }
    // The buttons' present horizontal translation, and where the last drag ended.
    double translation() const;
    double currentTranslationX() const { return m_currentTranslationX; }

    // The tap on either button: the opposite status.
    void switchBtnClicked();
    // The pan on a button.
    void switchBtnDragged(ui::GestureRecognizer& recognizer);

    // Sets the switch up from its layout the first time it is drawn.
    void draw(ui::Painter& painter) override;

private:
    void loadLayout();
    void setUpFromLayout();
    double restTranslation() const;
    void moveButtons(double translation, bool animated);

    std::shared_ptr<ui::Image> m_onImage;
    std::shared_ptr<ui::Image> m_offImage;
    std::shared_ptr<CustomSwitchDelegate> m_delegate;
    uint64_t m_arrange { 0 };
    uint64_t m_status { 0 };
    std::shared_ptr<ui::View> m_customSwitch;
    std::shared_ptr<ui::Button> m_onButton;
    std::shared_ptr<ui::Button> m_offButton;
    double m_minusTranslate { 22 };
    double m_currentTranslationX { 0 };
    ui::Rect m_leftRect;
    ui::Rect m_middleRect;
    bool m_first { false };
};
