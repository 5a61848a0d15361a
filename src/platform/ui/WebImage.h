#pragma once

#include "platform/gfx/Image.h"
#include "platform/ui/ImageDownloader.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace testsupport {
class WebImageTestApi;
}

namespace ui {

class ImageView;

// Pictures by address, through the shared ImageCache and ImageDownloader: the cache answers
// when it has the picture (memory, then disk), otherwise it is downloaded and stored in both.
// Completions run on the main run loop, never inside the call that started the load, with the
// picture or with null (failure, or an empty address). Main thread only.
class WebImage {
public:
    using Completion = std::function<void(std::shared_ptr<Image>)>;
    using LoadId = uint64_t; // 0 stands for no load

    // A picture without a view.
    static LoadId load(const std::string& url, Completion completion);
    // The completion of a cancelled load never runs. Unknown or finished ids are ignored.
    static void cancel(LoadId id);

    // Puts the picture at `url` into the view. A view with a size that scales its picture
    // (scale to fill, aspect fit or fill) gets it decoded for its size in pixels, no larger (the
    // picture's size in points stays the whole picture's); it is not redecoded when the view
    // later grows. The view's previous load is cancelled; the view
    // shows the picture at once when it is in memory, else the placeholder (which stays on
    // failure). When the picture comes, the view shows it and is marked for layout, then the
    // completion runs. A view that is gone by then gets nothing and its completion is not run.
    static void setImageWithURL(const std::shared_ptr<ImageView>& view, const std::string& url,
        std::shared_ptr<Image> placeholder = {}, Completion completion = {});
    // A load that belongs to the view, for callers that show the picture their own way: it
    // cancels the view's previous load, a later load for the view or cancelImageLoad cancels it,
    // and its completion runs only while the view lives. It shows nothing by itself.
    static LoadId loadForView(const std::shared_ptr<ImageView>& view, const std::string& url, Completion completion);
    // The same load, for a view that keeps its box (a zooming page): the picture decoded for the
    // view's box in pixels times `magnification` (a zoomed view shows more of the picture's
    // pixels), fitted inside it for an aspect-fit view and covering it otherwise, no larger than
    // the picture; decoded whole when the view does not scale its picture or has no size.
    static LoadId loadForView(const std::shared_ptr<ImageView>& view, const std::string& url, double magnification,
        Completion completion);
    // Cancels the view's running load, if any.
    static void cancelImageLoad(const ImageView& view);

    // For a memory warning: the views off screen, or in a window but out of its sight (scrolled
    // away, or clipped out by a view they are in), that show a picture put there by
    // setImageWithURL let it go and show a stand-in: their placeholder, or for a view given none
    // the picture reduced to a quarter of its pixels each way. Each gets the picture again when
    // it is back in a window or drawn where it shows, decoded from the disk store (on the pictures'
    // worker for a drawing under RestoringLater or a view that was in a window), else loaded anew
    // behind the stand-in, which stays when that fails; a load that failed while the network was
    // away is asked for again once it is back. No view that showed a picture goes blank. The
    // reduced copies are made on the pictures' worker, and shown when they come (a view back in
    // sight meanwhile keeps its picture). Answers the pixel bytes let go at once: those of the
    // pictures no one else holds that gave way to a placeholder.
    static uint64_t givePicturesBack();

    // While one lives on the main thread, views drawn with a picture given back do not wait for
    // it to be decoded: they are drawn with what stands in for it, the picture is decoded on the
    // pictures' worker, and `cameBack` runs each time one of them is back in its view, so that
    // the drawing can be made again. For a picture of a screen that must be drawn within a
    // frame. They nest; the innermost holds.
    class RestoringLater {
    public:
        explicit RestoringLater(std::function<void()> cameBack);
        ~RestoringLater();
        RestoringLater(const RestoringLater&) = delete;
        RestoringLater& operator=(const RestoringLater&) = delete;

    private:
        friend class WebImage;
        std::function<void()> m_cameBack;
        RestoringLater* m_outer;
    };

    // A still picture of a screen, which no one waits for as for a frame (a walk's picture of a
    // step): `draw` makes it, and when that drawing began to make pictures given back again aside
    // (views scrolled back into sight since they were last drawn), the main loop runs until they
    // are decoded, for at most `limitSeconds` of real time, and the picture is drawn again with
    // them. A picture whose file is gone is not waited for: its stand-in is drawn.
    static std::shared_ptr<Image> drawWithPicturesBack(const std::function<std::shared_ptr<Image>()>& draw, double limitSeconds);

    // While pictures given back wait for the network, it is looked at this often.
    static constexpr double kNetworkCheckSeconds = 3;

private:
    friend class testsupport::WebImageTestApi;

    // A picture given back: where it comes from, the box it was decoded for, and what stands in
    // its place meanwhile.
    struct GivenBack {
        std::weak_ptr<ImageView> view;
        std::string url;
        std::optional<ImageDownloader::Fitting> fitting;
        std::shared_ptr<Image> placeholder;
        std::shared_ptr<Image> standIn;
        // Given back while its view was in a window, out of sight: it comes back when scrolled
        // into sight, in the middle of a frame, so it is always decoded aside.
        bool inWindow = false;
    };

    // What a view that gave its picture back runs when it is shown (ImageView::setRestoreWhenShown).
    static std::function<void()> restoreWhenShown(const GivenBack& given);
    // Shows `given.standIn` in the view until its picture is back.
    static void showStandIn(GivenBack given);
    // Makes a picture given back again in its view (ImageView::setRestoreWhenShown): at once
    // from the disk store when `cameBack` is empty, else decoded on the pictures' worker, then
    // `cameBack`. Without its file it is downloaded again behind the stand-in. The view is put
    // in a window or drawn meanwhile: a drawing under a RestoringLater passes its `cameBack`.
    static void restore(const GivenBack& given, std::function<void()> cameBack);
    // Downloads a picture given back again; when that fails while the network is away, it is
    // asked for again once the network is back. `cameBack` runs when it is in its view.
    static void downloadAgain(const GivenBack& given, std::function<void()> cameBack);
    static void awaitNetwork(const GivenBack& given, std::function<void()> cameBack);

    static LoadId load(const std::string& url, std::optional<ImageDownloader::Fitting> fitting, Completion completion);
    static LoadId loadForView(const std::shared_ptr<ImageView>& view, const std::string& url,
        std::optional<ImageDownloader::Fitting> fitting, Completion completion);
    // The picture at a quarter of its pixels each way, drawn at its size; null for a picture
    // smaller than that.
    static std::shared_ptr<Image> reducedCopy(const Image& picture);
    // The box the view shows its picture in, when it scales it and has a size.
    static std::optional<ImageDownloader::Fitting> fittingFor(const ImageView& view);

    // Whether the view has a load running.
    static bool isLoading(const ImageView& view);
};

}
