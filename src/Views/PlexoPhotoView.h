#pragma once

#include "platform/ui/ScrollView.h"
#include "platform/ui/ScrollViewDelegate.h"

#include <cstdint>
#include <memory>
#include <string>

namespace ui {
class GestureRecognizer;
class Image;
class ImageView;
class TapGestureRecognizer;
}

class PlexoPhotoScrollViewController;

// One page of the picture gallery: a zooming scroll view (its own delegate) showing one picture
// fitted to the page. A double tap zooms in to 5× on the tap, or all the way out; a single tap,
// once a double tap is ruled out (0.3 s), goes to the gallery: it closes a plain gallery and
// toggles the chrome of a group one.
//
// Made with initWithFrame; the gallery sets scroller, index and showGroupPic right after.
class PlexoPhotoView : public ui::ScrollView, public ui::ScrollViewDelegate {
public:
    static constexpr double kMaximumZoomScale = 5.0;

    static std::shared_ptr<PlexoPhotoView> initWithFrame(ui::Rect frame);
    explicit PlexoPhotoView(ui::Rect frame); // use initWithFrame, which also wires the page up

    std::weak_ptr<PlexoPhotoScrollViewController> scroller;
    int64_t index = 0;
    bool showGroupPic = false;
    const std::shared_ptr<ui::ImageView>& imageView_() const { return m_imageView; }
    const std::shared_ptr<ui::TapGestureRecognizer>& tapOnce() const { return m_tapOnce; }
    const std::shared_ptr<ui::TapGestureRecognizer>& tapTwice() const { return m_tapTwice; }

    // A picture in memory.
    void setImage(std::shared_ptr<ui::Image> image);
    // A picture by address, through the image cache and downloader, decoded for the page's size; a
    // failed download leaves the page empty. Zoomed in, the page decodes it again at the zoomed
    // size (no larger than the picture) and zoomed out it shows the page-sized one again.
    void setImageWithURL(const std::string& url);
    // Zooms out when zoomed.
    void turnOffZoom();
    bool isZoomed() const;
    void toggleChromeDisplay();

    // Zoomed: all the way out; otherwise in to the maximum scale, centred on the point (page
    // coordinates). Animated.
    void zoomToLocation(ui::Point point);
    ui::Rect zoomRectForScale_withCenter(double scale, ui::Point center) const;

    // Rotation support, which the gallery's own rotation support uses and nothing else.
    // Zoom limits for the present size: at most 1 / the screen's scale, at least the scale that
    // fits the picture's view into the page (no more than that maximum).
    void setMaxMinZoomScalesForCurrentBounds();
    // The centre of the page's bounds, in the picture's view.
    ui::Point pointToCenterAfterRotation() const;
    // The zoom scale, or 0 when it is (within a float's epsilon) the minimum.
    double scaleToRestoreAfterRotation() const;
    // Zooms to the scale (clamped to the limits) and scrolls the point, in the picture's view,
    // to the middle, keeping the offset between the two below.
    void restoreCenterPoint_scale(ui::Point oldCenter, double oldScale);
    ui::Point maximumContentOffset() const; // content size minus bounds size
    ui::Point minimumContentOffset() const { return {}; }

    void layoutSubviews() override;
    std::shared_ptr<ui::View> viewForZoomingInScrollView(ui::ScrollView&) override;

private:
    void tap(ui::GestureRecognizer& recognizer);
    void loadPictureForZoom();

    std::string m_url;
    // The picture decoded for the page, shown again when the page zooms out.
    std::shared_ptr<ui::Image> m_pagePicture;

    std::shared_ptr<ui::ImageView> m_imageView;
    std::shared_ptr<ui::TapGestureRecognizer> m_tapOnce;
    std::shared_ptr<ui::TapGestureRecognizer> m_tapTwice;
};
