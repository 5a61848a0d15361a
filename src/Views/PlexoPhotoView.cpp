/*
 * Shows one picture on a zooming page and sends taps either to its own zoom or to the gallery. A
 * network picture is decoded for the page first and kept in m_pagePicture; only then can a second
 * decode for the zoomed scale be requested. Loads finish later, so both callbacks hold the page
 * weakly and check m_url before touching the image view. For a rotation, centre and scale must be
 * read before the size changes, then the limits set for the new size, then both restored.
 */
#include "Views/PlexoPhotoView.h"

#include "Views/PlexoPhotoLayout.h"
#include "Views/PlexoPhotoScrollViewController.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Screen.h"
#include "platform/ui/TapGestureRecognizer.h"
#include "platform/ui/WebImage.h"

#include <algorithm>
#include <cmath>
#include <limits>

std::shared_ptr<PlexoPhotoView> PlexoPhotoView::initWithFrame(ui::Rect frame)
{
    // The wiring needs a shared pointer to the page, which does not exist yet while the
    // constructor runs. The tap callbacks capture it weakly because the page owns the recognizers.
    auto page = std::make_shared<PlexoPhotoView>(frame);
    page->setDelegate(std::static_pointer_cast<ui::ScrollViewDelegate>(page));
    std::weak_ptr<PlexoPhotoView> weakPage = page;
    for (const auto& recognizer : { page->m_tapOnce, page->m_tapTwice }) {
        recognizer->addTarget(page.get(), [weakPage](ui::GestureRecognizer& fired) {
            if (auto self = weakPage.lock())
                self->tap(fired);
        });
        page->addGestureRecognizer(recognizer);
    }
    return page;
}

PlexoPhotoView::PlexoPhotoView(ui::Rect frame)
    : ui::ScrollView(frame)
    , m_imageView(std::make_shared<ui::ImageView>(frame))
    , m_tapOnce(std::make_shared<ui::TapGestureRecognizer>())
    , m_tapTwice(std::make_shared<ui::TapGestureRecognizer>())
{
    setBackgroundColor(ui::Color::clearColor());
    setMaximumZoomScale(kMaximumZoomScale);
    setShowsHorizontalScrollIndicator(false);
    setShowsVerticalScrollIndicator(false);
    m_imageView->setContentMode(ui::ContentMode::ScaleAspectFit);
    addSubview(m_imageView);
    m_tapTwice->setNumberOfTapsRequired(2);
    // Without this the first tap of a double tap would already reach the gallery and, in plain
    // mode, close it.
    m_tapOnce->requireGestureRecognizerToFail(m_tapTwice);
}

void PlexoPhotoView::setImage(std::shared_ptr<ui::Image> image)
{
    // With the address cleared, a download still under way fails its address check and cannot
    // replace this picture.
    m_url.clear();
    m_pagePicture = nullptr;
    m_imageView->setImage(std::move(image));
}

void PlexoPhotoView::setImageWithURL(const std::string& url)
{
    m_url = url;
    m_pagePicture = nullptr;
    std::weak_ptr<PlexoPhotoView> weakPage = std::static_pointer_cast<PlexoPhotoView>(shared_from_this());
    ui::WebImage::loadForView(m_imageView, url, 1.0, [weakPage, url](std::shared_ptr<ui::Image> image) {
        auto page = weakPage.lock();
        if (!page || !image || page->m_url != url)
            return;
        page->m_pagePicture = image;
        page->m_imageView->setImage(std::move(image));
        // A zoom made before this picture arrived found m_pagePicture null and loaded nothing, so
        // the zoomed decode is requested now.
        if (page->isZoomed())
            page->loadPictureForZoom();
    });
}

void PlexoPhotoView::loadPictureForZoom()
{
    if (m_url.empty() || !m_pagePicture)
        return;
    std::weak_ptr<PlexoPhotoView> weakPage = std::static_pointer_cast<PlexoPhotoView>(shared_from_this());
    ui::WebImage::loadForView(m_imageView, m_url, zoomScale(), [weakPage, url = m_url](std::shared_ptr<ui::Image> image) {
        auto page = weakPage.lock();
        // The page may have zoomed out while this decode ran; the page-sized picture must then
        // stay.
        if (page && image && page->m_url == url && page->isZoomed())
            page->m_imageView->setImage(std::move(image));
    });
}

bool PlexoPhotoView::isZoomed() const
{
    return zoomScale() != minimumZoomScale();
}

void PlexoPhotoView::turnOffZoom()
{
    if (isZoomed())
        zoomToLocation({ 0, 0 });
}

void PlexoPhotoView::toggleChromeDisplay()
{
    if (auto gallery = scroller.lock())
        gallery->toggleChromeDisplay();
}

void PlexoPhotoView::zoomToLocation(ui::Point point)
{
    if (isZoomed()) {
        zoomToRect(bounds(), true);
        ui::WebImage::cancelImageLoad(*m_imageView);
        if (m_pagePicture)
            m_imageView->setImage(m_pagePicture);
    } else {
        zoomToRect(zoomRectForScale_withCenter(maximumZoomScale(), point), true);
        loadPictureForZoom();
    }
}

ui::Rect PlexoPhotoView::zoomRectForScale_withCenter(double scale, ui::Point center) const
{
    return PlexoPhotoLayout::zoomRect(scale, center, frame().size);
}

void PlexoPhotoView::layoutSubviews()
{
    ui::ScrollView::layoutSubviews();
    if (!isZoomed() && m_imageView->frame() != bounds())
        m_imageView->setFrame(bounds());
}

std::shared_ptr<ui::View> PlexoPhotoView::viewForZoomingInScrollView(ui::ScrollView&)
{
    return m_imageView;
}

void PlexoPhotoView::tap(ui::GestureRecognizer& recognizer)
{
    if (&recognizer == m_tapTwice.get()) {
        zoomToLocation(recognizer.locationInView(this));
        return;
    }
    auto gallery = scroller.lock();
    if (!gallery)
        return;
    if (showGroupPic)
        gallery->singleTapAction();
    else
        gallery->goback();
}

void PlexoPhotoView::setMaxMinZoomScalesForCurrentBounds()
{
    const ui::Size page = bounds().size;
    const ui::Size picture = m_imageView->bounds().size;
    const double maximum = 1.0 / ui::Screen::main().scale();
    double minimum = maximum;
    // A zero side would divide by zero, so the minimum then equals the maximum. On a 2x screen the
    // maximum is 0.5; a 1000 by 500 picture view on a 320 by 480 page gives ratios 0.32 and 0.96,
    // so the minimum is 0.32.
    if (picture.width > 0 && picture.height > 0)
        minimum = std::min(maximum, std::min(page.width / picture.width, page.height / picture.height));
    setMaximumZoomScale(maximum);
    setMinimumZoomScale(minimum);
}

ui::Point PlexoPhotoView::pointToCenterAfterRotation() const
{
    const ui::Rect b = bounds();
    return m_imageView->convertPointFrom({ b.midX(), b.midY() }, this);
}

double PlexoPhotoView::scaleToRestoreAfterRotation() const
{
    const double scale = zoomScale();
    // Zero stands for the minimum: restoreCenterPoint_scale clamps it up to the new size's
    // minimum, so a fitted picture stays fitted.
    return std::abs(scale - minimumZoomScale()) <= std::numeric_limits<float>::epsilon() ? 0 : scale;
}

void PlexoPhotoView::restoreCenterPoint_scale(ui::Point oldCenter, double oldScale)
{
    // The scale goes first because the point conversion below depends on it.
    setZoomScale(std::min(maximumZoomScale(), std::max(minimumZoomScale(), oldScale)));
    const ui::Point center = m_imageView->convertPointTo(oldCenter, this);
    const ui::Size size = bounds().size;
    const ui::Point most = maximumContentOffset();
    const ui::Point least = minimumContentOffset();
    ui::Point offset { center.x - size.width / 2, center.y - size.height / 2 };
    // The lower bound is applied last, so content narrower than the page, whose maximum is
    // negative, ends at 0. With a page 320 wide, content 600 wide and a centre at 500, the wanted
    // 340 is cut to 280.
    offset.x = std::max(least.x, std::min(offset.x, most.x));
    offset.y = std::max(least.y, std::min(offset.y, most.y));
    setContentOffset(offset);
}

ui::Point PlexoPhotoView::maximumContentOffset() const
{
    const ui::Size content = contentSize();
    const ui::Size size = bounds().size;
    return { content.width - size.width, content.height - size.height };
}
