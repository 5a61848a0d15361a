/*
 * Loops a picture across the screen by sliding two copies side by side, then putting them back and
 * starting the next pass. Each pass's completion reads m_finished to choose between another pass
 * and hiding, while m_sliding keeps a second loop from starting beside the first.
 */
#include "Views/PercentActivityView.h"

#include "platform/gfx/Image.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Screen.h"

namespace {

double screenWidth()
{
    return ui::Screen::main().bounds().size.width;
}

std::shared_ptr<ui::ImageView> makePicture()
{
    auto picture = std::make_shared<ui::ImageView>();
    picture->setImage(ui::Image::named("loading_percent.png"));
    return picture;
}

}

PercentActivityView::PercentActivityView(ui::Rect frame)
    : View(frame)
{
    setBackgroundColor(ui::Color::clearColor());
    m_percentImageView1 = makePicture();
    addSubview(m_percentImageView1);
    m_percentImageView2 = makePicture();
    addSubview(m_percentImageView2);
    placePictures();
}

void PercentActivityView::placePictures()
{
    // On a 320-point screen the copies start at -320 and 0 and end at 0 and 320. The end looks
    // like the start, so the jump back between passes doesn't show.
    double w = screenWidth();
    double h = frame().size.height;
    m_percentImageView1->setFrame({ -w, 0, w, h });
    m_percentImageView2->setFrame({ 0, 0, w, h });
}

void PercentActivityView::show(std::shared_ptr<PercentActivityView>& strip, ui::Rect frame, const std::shared_ptr<ui::View>& host)
{
    if (!strip)
        strip = std::make_shared<PercentActivityView>(frame);
    if (!strip->superview()) {
        // Cleared before showing, so a pass left over from an earlier finish goes on looping
        // instead of hiding the strip.
        strip->setFinished(false);
        strip->showForView(host);
    }
}

void PercentActivityView::finish(const std::shared_ptr<PercentActivityView>& strip)
{
    if (!strip)
        return;
    // Removal is immediate, but the flag is still needed: it makes the running pass end the loop.
    strip->setFinished(true);
    strip->removeFromSuperview();
}

void PercentActivityView::showForView(const std::shared_ptr<ui::View>& view)
{
    // The end of an earlier loop left the alpha at 0.
    setAlpha(1);
    placePictures();
    view->addSubview(shared_from_this());
    // Set again after a finish, the strip keeps the pass that is still running.
    if (!m_sliding)
        slide();
}

void PercentActivityView::slide()
{
    m_sliding = true;
    double w = screenWidth();
    View::animate(PassDuration,
        [&] {
            auto moveTo = [](ui::ImageView& picture, double x) {
                ui::Rect frame = picture.frame();
                frame.origin.x = x;
                picture.setFrame(frame);
            };
            moveTo(*m_percentImageView1, 0);
            moveTo(*m_percentImageView2, w);
        },
        [weakSelf = weak_from_this()](bool) {
            auto self = std::static_pointer_cast<PercentActivityView>(weakSelf.lock());
            if (!self)
                return;
            if (!self->m_finished) {
                self->placePictures();
                self->slide();
                return;
            }
            self->m_sliding = false;
            self->setAlpha(0);
            self->removeFromSuperview();
        });
}
