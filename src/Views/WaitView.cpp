/*
 * Lays out a loading view and turns its circle by a chain of animations, in which the completion
 * of each quarter turn either starts the next or ends the chain. startRoll and stopRoll steer it
 * through flags that the completion reads. m_isRolling is the state callers see, while m_turning
 * tells whether a chain is alive, which keeps a second one from starting.
 */
#include "Views/WaitView.h"

#include "platform/gfx/Image.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"

#include <numbers>

WaitView::WaitView(ui::Rect frame)
    : WaitView(frame, false)
{
}

WaitView::WaitView(ui::Rect frame, bool showContact)
    : View(frame)
    , m_showContact(showContact)
{
    // The children are placed once, from this width: at 320 the circle starts at x = 141, the tips
    // at 10 and the percentage at 110.
    double w = frame.size.width;
    setBackgroundColor(ui::Color::whiteColor());

    m_circle = std::make_shared<ui::ImageView>(ui::Rect { (w - 38) / 2, 0, 38, 38 });
    m_circle->setImage(ui::Image::named("转圈"));
    addSubview(m_circle);

    m_tipsLabel = std::make_shared<ui::Label>(ui::Rect { (w - 300) / 2, 76, 300, 30 });
    m_tipsLabel->setBackgroundColor(ui::Color::clearColor());
    m_tipsLabel->setFont(ui::Font::systemFont(17));
    m_tipsLabel->setTextColor(ui::Color::fromRGB255(171, 171, 171));
    m_tipsLabel->setTextAlignment(ui::TextAlignment::Center);
    // In the plain variant m_progressLabel stays null, so progressLabel() returns an empty
    // pointer.
    if (showContact) {
        m_progressLabel = std::make_shared<ui::Label>(ui::Rect { (w - 100) / 2, 50, 100, 22 });
        m_progressLabel->setBackgroundColor(ui::Color::clearColor());
        m_progressLabel->setFont(ui::Font::boldSystemFont(17));
        m_progressLabel->setTextAlignment(ui::TextAlignment::Center);
        m_progressLabel->setTextColor(ui::Color::fromRGB255(212, 44, 44));
        m_progressLabel->setText("0%");
        addSubview(m_progressLabel);
        m_tipsLabel->setText("正在导入手机通讯录，请稍候...");
    } else {
        m_tipsLabel->setText("正在加载，请稍候...");
    }
    addSubview(m_tipsLabel);
    m_angle = 90;
}

std::shared_ptr<WaitView> WaitView::initWithContactLoading(ui::Rect frame)
{
    // The constructor is protected and so out of make_shared's reach, hence the plain new.
    return std::shared_ptr<WaitView>(new WaitView(frame, true));
}

void WaitView::startRoll()
{
    if (m_isRolling)
        return;
    m_isRolling = true;
    // Withdraws a stop that the running chain has not acted on yet.
    m_quit = false;
    // A loop still finishing its last turn simply goes on.
    if (!m_turning)
        turn();
}

void WaitView::stopRoll()
{
    m_quit = true;
    m_isRolling = false;
}

void WaitView::turn()
{
    m_turning = true;
    double radians = m_angle * std::numbers::pi / 180;
    View::animate(QuarterTurnDuration, 0, ui::AnimationCurveLinear,
        [&] { m_circle->setTransform(ui::AffineTransform::makeRotation(radians)); },
        [weakSelf = weak_from_this()](bool) {
            // The completion holds the view only weakly, so a view released during a turn ends the
            // chain here.
            auto self = std::static_pointer_cast<WaitView>(weakSelf.lock());
            if (!self)
                return;
            // A stop waits for a full circle: asked for on the way to 90, it lets the turns to
            // 180, 270 and 360 run first.
            if (self->m_angle % 360 == 0 && self->m_quit) {
                self->m_turning = false;
                self->m_isRolling = false;
                self->m_quit = false;
                return;
            }
            self->m_angle += 90;
            self->turn();
        });
}
