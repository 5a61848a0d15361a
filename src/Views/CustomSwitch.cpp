/*
 * Shows one of two states by sliding a pair of overlapping image buttons as one; a new state goes
 * through setStatus, which stores it, slides the buttons and tells the delegate. A tap flips the
 * state, while a drag carries the buttons along until SwitchDrag decides, on lifting, whether to
 * flip or to slide on without a change. A switch made from its layout stays empty until its first
 * drawing, when the images, arrangement and status stored by then are applied and m_first marks
 * this as done. One made with images is assembled at once and answers taps only.
 */
#include "Views/CustomSwitch.h"

#include "Views/SwitchDrag.h"
#include "platform/ui/PanGestureRecognizer.h"

CustomSwitch::CustomSwitch(ui::Rect frame)
    : Control(frame)
{
}

std::shared_ptr<CustomSwitch> CustomSwitch::fromLayout(ui::Rect frame)
{
    auto made = std::make_shared<CustomSwitch>(frame);
    made->loadLayout();
    return made;
}

// The layout "CustomSwitch": a 40 × 18 view holding two buttons, tagged 1 (on) and 2 (off).
void CustomSwitch::loadLayout()
{
    auto window = std::make_shared<ui::View>(ui::Rect { 0, 0, Width, Height });
    m_onButton = std::make_shared<ui::Button>(ui::Rect { 0, 0, Width, Height });
    m_offButton = std::make_shared<ui::Button>(ui::Rect { 0, 0, Width, Height });
    m_onButton->setTag(1);
    m_offButton->setTag(2);
    window->addSubview(m_onButton);
    window->addSubview(m_offButton);
    // Only held here and not yet a subview, so nothing shows until setUpFromLayout adds it.
    m_customSwitch = window;
}

std::shared_ptr<CustomSwitch> CustomSwitch::withImages(std::shared_ptr<ui::Image> onImage, std::shared_ptr<ui::Image> offImage,
    uint64_t)
{
    // The arrange given is not kept: the off button's place follows the stored one (0).
    auto made = std::make_shared<CustomSwitch>(ui::Rect { 0, 0, Width, Height });
    // Marks the set-up as done, so that draw leaves these buttons and their targets as they are.
    made->m_first = true;
    made->m_onImage = std::move(onImage);
    made->m_offImage = std::move(offImage);
    made->m_customSwitch = std::make_shared<ui::View>(ui::Rect { 0, 0, Width, Height });
    made->m_customSwitch->setBackgroundColor(ui::Color::redColor());
    made->m_onButton = std::make_shared<ui::Button>(ui::Rect { 0, 0, Width, Height });
    made->m_offButton = std::make_shared<ui::Button>(made->m_arrange == 0 ? ui::Rect { 22, 0, Width, Height } : ui::Rect { 0, 0, Width, Height });
    made->m_onButton->setImage(made->m_onImage);
    made->m_offButton->setImage(made->m_offImage);
    // One recogniser for both buttons, so it ends on the last; its drag handler does nothing.
    auto pan = std::make_shared<ui::PanGestureRecognizer>();
    pan->addTarget(made.get(), [](ui::GestureRecognizer&) { });
    // The switch owns the buttons, so a strong reference in their actions would form a cycle and
    // keep it alive.
    std::weak_ptr<CustomSwitch> weak = made;
    for (const auto& button : { made->m_onButton, made->m_offButton }) {
        button->addTarget(made.get(), ui::ControlEvent::TouchUpInside, [weak] {
            if (auto self = weak.lock())
                self->switchBtnClicked();
        });
        button->addGestureRecognizer(pan);
        made->m_customSwitch->addSubview(button);
    }
    made->addSubview(made->m_customSwitch);
    return made;
}

// A switch built with the plain constructor has no window, so it is passed over and m_first stays
// false.
void CustomSwitch::draw(ui::Painter& painter)
{
    Control::draw(painter);
    if (!m_first && m_customSwitch)
        setUpFromLayout();
}

// Needs the switch to be owned by a shared_ptr, since shared_from_this supplies the weak reference
// for the actions. Images set after this has run are only stored, as the setters do not touch the
// buttons.
void CustomSwitch::setUpFromLayout()
{
    m_first = true;
    m_customSwitch->setBackgroundColor(ui::Color::clearColor());
    m_customSwitch->setFrame({ 0, 0, Width, Height });
    std::weak_ptr<CustomSwitch> weak = std::static_pointer_cast<CustomSwitch>(shared_from_this());
    for (const auto& button : { m_onButton, m_offButton }) {
        if (!button)
            continue;
        button->addTarget(this, ui::ControlEvent::TouchUpInside, [weak] {
            if (auto self = weak.lock())
                self->switchBtnClicked();
        });
    }
    if (m_onButton)
        m_onButton->setImage(m_onImage);
    if (m_offButton)
        m_offButton->setImage(m_offImage);
    // With arrange and status both 0, the on button is framed at -22.3 and the off button at 0.3;
    // the rest translation of 22 then brings them to -0.3 and 22.3.
    m_leftRect = { -22.3, 0, Width, Height };
    m_middleRect = { 0.3, 0, Width, Height };
    // Half of the 18-pt height gives a radius of 9, and clipping cuts the sliding buttons to the
    // rounded ends.
    m_customSwitch->layer().setCornerRadius(m_customSwitch->bounds().size.height / 2);
    m_customSwitch->setClipsToBounds(true);
    m_minusTranslate = SwitchDrag::Travel;
    if (m_onButton && m_offButton) {
        m_offButton->setFrame(m_arrange == 1 ? m_leftRect : m_middleRect);
        m_onButton->setFrame(m_arrange == 1 ? m_middleRect : m_leftRect);
    }
    moveButtons(restTranslation(), true);
    if (m_status == 1)
        m_customSwitch->exchangeSubviewAtIndex(0, 1);
    for (const auto& button : { m_onButton, m_offButton }) {
        if (!button)
            continue;
        // Each button gets a recogniser of its own, so a drag can begin on either.
        auto pan = std::make_shared<ui::PanGestureRecognizer>();
        pan->addTarget(this, [weak](ui::GestureRecognizer& recognizer) {
            if (auto self = weak.lock())
                self->switchBtnDragged(recognizer);
        });
        button->addGestureRecognizer(pan);
    }
    addSubview(m_customSwitch);
    // Added while drawing, after this frame's layout pass: laid out now, so that it shows at once.
    m_customSwitch->layoutIfNeeded();
}

// Compares two yes-or-no answers: status 0 with arrange 0 is "no" twice and gives the full travel,
// status 1 with arrange 0 differs and gives 0.
double CustomSwitch::restTranslation() const
{
    return (m_status == 1) == (m_arrange == 1) ? m_minusTranslate : 0;
}

// Both buttons are moved together, so the on button's offset stands for the pair.
double CustomSwitch::translation() const
{
    return m_onButton ? m_onButton->transform().tx : 0;
}

// The translation is absolute and replaces the last one, so the steps of a drag do not add up.
void CustomSwitch::moveButtons(double translation, bool animated)
{
    auto move = [this, translation] {
        for (const auto& button : { m_onButton, m_offButton }) {
            if (button)
                button->setTransform(ui::AffineTransform::makeTranslation(translation, 0));
        }
    };
    if (animated)
        ui::View::animate(MoveDuration, move);
    else
        move();
}

// The status is stored first because restTranslation reads it. Before the set-up no move is made,
// since setUpFromLayout places the buttons by the status it finds.
void CustomSwitch::setStatus(uint64_t status)
{
    const uint64_t old = m_status;
    m_status = status;
    if (status != old && m_first)
        moveButtons(restTranslation(), true);
    if (m_customSwitch && m_customSwitch->subviews().size() >= 2)
        m_customSwitch->exchangeSubviewAtIndex(0, 1);
    // The local copy keeps the delegate alive through the call, even if it replaces itself on the
    // switch.
    if (auto delegate = m_delegate)
        delegate->customSwitchSetStatus(*this, status);
}

// A status other than 1 counts as off here, so it turns to 1.
void CustomSwitch::switchBtnClicked()
{
    setStatus(m_status == 1 ? 0 : 1);
}

void CustomSwitch::switchBtnDragged(ui::GestureRecognizer& recognizer)
{
    auto* pan = dynamic_cast<ui::PanGestureRecognizer*>(&recognizer);
    if (!pan)
        return;
    // Measured in the switch, which stays still, and not in the button that the drag itself moves.
    const double t = pan->translationInView(this).x;
    const double rest = restTranslation();
    switch (recognizer.state()) {
    case ui::GestureRecognizerState::Began:
    case ui::GestureRecognizerState::Changed:
        // Without a translation the buttons stay where they are; with one they follow the finger
        // unanimated.
        if (auto step = SwitchDrag::moved(rest, t, m_currentTranslationX); step.translation)
            moveButtons(*step.translation, false);
        break;
    case ui::GestureRecognizerState::Ended: {
        const SwitchDrag::Step step = SwitchDrag::lifted(rest, t, m_currentTranslationX);
        if (!step.translation)
            break;
        // Read before the buttons settle, so it records where the finger let go.
        m_currentTranslationX = translation();
        // A flip takes the same path as a tap, so the slide and the delegate call come from
        // setStatus.
        if (step.flip)
            switchBtnClicked();
        else
            moveButtons(*step.translation, true);
        break;
    }
    // A cancelled drag keeps the status and slides the buttons back to its rest.
    case ui::GestureRecognizerState::Cancelled:
        moveButtons(rest, true);
        break;
    default:
        break;
    }
}
