#include "platform/ui/WebImage.h"

#include "platform/base/BackgroundQueue.h"
#include "platform/base/ProcessContext.h"

#include "platform/base/RunLoop.h"
#include "platform/net/Reachability.h"
#include "platform/gfx/ImageDecoding.h"
#include "platform/ui/ImageCache.h"
#include "platform/ui/ImageDownloader.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Screen.h"

#include <cmath>

#include <map>
#include <utility>
#include <vector>

namespace ui {

namespace {

struct Load {
    base::TaskHandle posted;
    ImageDownloader::Token download { 0 };
};

// A picture setImageWithURL put in a view, how to make it again, and what stands in its place
// meanwhile.
struct Shown {
    std::weak_ptr<ImageView> view;
    std::weak_ptr<Image> picture;
    std::string url;
    std::optional<ImageDownloader::Fitting> fitting;
    std::shared_ptr<Image> placeholder;
};

struct Loads {
    // Pictures given back whose download failed while the network was away, and the check
    // that asks for them again once it is back (running only while there are any).
    // One entry per view (its latest), the views gone dropped as others come.
    std::vector<std::pair<std::weak_ptr<ImageView>, std::function<void()>>> awaitingNetwork;
    base::Timer networkCheck;
    std::map<WebImage::LoadId, Load> running;
    std::map<const ImageView*, WebImage::LoadId> byView;
    std::map<const ImageView*, Shown> shown;
    size_t shownAfterPrune { 0 };
    // Pictures given back being decoded aside from their files to be shown again.
    size_t decodingAside { 0 };
    WebImage::LoadId nextId { 1 };
};

// The innermost RestoringLater alive on this thread.
thread_local WebImage::RestoringLater* g_restoringLater = nullptr;

Loads& loads()
{
    return base::ProcessContext::current().service<Loads>();
}

void rememberShown(const std::shared_ptr<ImageView>& view, const std::shared_ptr<Image>& image, const std::string& url,
    const std::optional<ImageDownloader::Fitting>& fitting, const std::shared_ptr<Image>& placeholder)
{
    auto& all = loads();
    all.shown[view.get()] = Shown { view, image, url, fitting, placeholder };
    // Views that are gone leave their records behind: they go whenever the records double.
    if (all.shown.size() > 2 * all.shownAfterPrune + 64) {
        std::erase_if(all.shown, [](const auto& entry) { return entry.second.view.expired(); });
        all.shownAfterPrune = all.shown.size();
    }
}

// Ends a load: its record goes, and the completion runs unless the load was cancelled meanwhile.
void complete(WebImage::LoadId id, const WebImage::Completion& completion, std::shared_ptr<Image> image)
{
    if (loads().running.erase(id) == 0)
        return;
    if (completion)
        completion(std::move(image));
}

}

WebImage::RestoringLater::RestoringLater(std::function<void()> cameBack)
    : m_cameBack(cameBack ? std::move(cameBack) : [] { })
    , m_outer(g_restoringLater)
{
    g_restoringLater = this;
}

WebImage::RestoringLater::~RestoringLater()
{
    g_restoringLater = m_outer;
}

WebImage::LoadId WebImage::load(const std::string& url, Completion completion)
{
    return load(url, std::nullopt, std::move(completion));
}

WebImage::LoadId WebImage::load(const std::string& url, std::optional<ImageDownloader::Fitting> fitting, Completion completion)
{
    LoadId id = loads().nextId++;
    Load& load = loads().running[id];
    if (url.empty()) {
        load.posted = base::RunLoop::main().post([id, completion] { complete(id, completion, nullptr); });
        return id;
    }
    auto& cache = ImageCache::shared();
    if (auto image = fitting ? cache.imageFromMemory(url, fitting->box, fitting->fit) : cache.imageFromMemory(url)) {
        load.posted = base::RunLoop::main().post([id, completion, image] { complete(id, completion, image); });
        return id;
    }
    // The disk store is read and decoded on the pictures' worker; without a file there the
    // picture is downloaded.
    std::optional<std::pair<PixelSize, PixelFit>> box;
    if (fitting)
        box.emplace(fitting->box, fitting->fit);
    cache.imageFromDiskLater(url, box, [id, url, fitting, completion](std::shared_ptr<Image> image) {
        auto it = loads().running.find(id);
        if (it == loads().running.end())
            return;
        if (image) {
            complete(id, completion, image);
            return;
        }
        it->second.download = ImageDownloader::shared().download(url,
            [id, url, fitting, completion](std::shared_ptr<Image> image, const std::string& data) {
                // Loads of one address share a transfer; the first to finish stores the file.
                auto& cache = ImageCache::shared();
                if (image && fitting)
                    cache.store(url, fitting->box, fitting->fit, image, cache.diskImageExists(url) ? std::string_view() : std::string_view(data));
                else if (image && !cache.imageFromMemory(url))
                    cache.store(url, image, data);
                complete(id, completion, std::move(image));
            },
            fitting);
    });
    return id;
}

std::optional<ImageDownloader::Fitting> WebImage::fittingFor(const ImageView& view)
{
    // Covering the box, with its shape kept, serves every scaling mode, and also a view that
    // takes the picture's shape once it comes (it keeps the box's larger side).
    const ContentMode mode = view.contentMode();
    const bool scales = mode == ContentMode::ScaleToFill || mode == ContentMode::ScaleAspectFit || mode == ContentMode::ScaleAspectFill;
    const Size size = view.bounds().size;
    const double scale = Screen::main().scale();
    const PixelSize box { int(std::ceil(size.width * scale)), int(std::ceil(size.height * scale)) };
    if (!scales || box.width <= 0 || box.height <= 0)
        return std::nullopt; // drawn at its own size, or a size not known yet: decoded whole
    return ImageDownloader::Fitting { box, PixelFit::Cover };
}

void WebImage::cancel(LoadId id)
{
    auto it = loads().running.find(id);
    if (it == loads().running.end())
        return;
    it->second.posted.cancel();
    if (it->second.download)
        ImageDownloader::shared().cancel(it->second.download);
    loads().running.erase(it);
}

void WebImage::setImageWithURL(const std::shared_ptr<ImageView>& view, const std::string& url,
    std::shared_ptr<Image> placeholder, Completion completion)
{
    if (!view)
        return;
    cancelImageLoad(*view);
    loads().shown.erase(view.get());
    view->setRestoreWhenShown(nullptr);
    // A view of known size gets the picture decoded for its size.
    const auto fitting = fittingFor(*view);
    auto& cache = ImageCache::shared();
    auto cached = url.empty() ? nullptr : fitting ? cache.imageFromMemory(url, fitting->box, fitting->fit) : cache.imageFromMemory(url);
    auto remember = [url, fitting, placeholder](const std::shared_ptr<ImageView>& view, const std::shared_ptr<Image>& image) {
        rememberShown(view, image, url, fitting, placeholder);
    };
    if (cached)
        remember(view, cached);
    view->setImage(cached ? cached : placeholder);
    std::weak_ptr<ImageView> weakView = view;
    loadForView(view, url, fitting, [weakView, completion, remember](std::shared_ptr<Image> image) {
        auto view = weakView.lock();
        if (image && view) {
            view->setImage(image);
            view->setNeedsLayout();
            remember(view, image);
        }
        if (completion)
            completion(std::move(image));
    });
}

namespace {

// Whether any of the view shows in its window: its bounds, cut by each view it is in that clips
// to its bounds, still meet the window's. A hidden view, or one in a hidden view, shows nothing.
bool showsInWindow(const View& view)
{
    Rect rect = view.bounds();
    const View* at = &view;
    for (auto parent = at->superview(); parent; parent = at->superview()) {
        if (at->isHidden())
            return false;
        rect = parent->convertRectFrom(rect, at);
        if (parent->clipsToBounds())
            rect = rect.intersection(parent->bounds());
        if (rect.isEmpty())
            return false;
        at = parent.get();
    }
    // The window itself: what it shows of its views, whether or not it is up yet.
    return rect.intersects(at->bounds());
}

}

uint64_t WebImage::givePicturesBack()
{
    uint64_t released = 0;
    auto& shown = loads().shown;
    for (auto it = shown.begin(); it != shown.end();) {
        auto view = it->second.view.lock();
        auto picture = it->second.picture.lock();
        if (!view || !picture || view->image() != picture) {
            it = shown.erase(it); // gone, or showing something else now
            continue;
        }
        if (view->window() && showsInWindow(*view)) {
            ++it;
            continue;
        }
        // Something stands in the picture's place until it is back, also when its file is gone
        // and it cannot be fetched: the view's placeholder, or for a view given none the picture
        // at a quarter of its pixels each way (a sixteenth of its bytes), so that no view that
        // showed a picture goes blank. The reduced copy is made on the pictures' worker: pages
        // of the printed paper take milliseconds each.
        if (const auto& placeholder = it->second.placeholder) {
            showStandIn({ it->second.view, it->second.url, it->second.fitting, placeholder, placeholder });
            if (picture.use_count() == 1)
                released += picture->pixels().size();
        } else {
            auto loop = base::RunLoop::mainShared();
            auto expected = std::make_shared<base::ExpectedPost>(loop->expectPost());
            pictureDecodingQueue().post([loop, expected, given = it->second, picture = std::move(picture)]() mutable {
                auto reduced = reducedCopy(*picture);
                loop->post([given = std::move(given), picture = std::move(picture), reduced = std::move(reduced)] {
                    auto view = given.view.lock();
                    if (!view || view->image() != picture)
                        return;
                    // Too small to reduce, or back in sight meanwhile: kept, and given back at a
                    // later warning.
                    if (!reduced || (view->window() && showsInWindow(*view)))
                        rememberShown(view, picture, given.url, given.fitting, nullptr);
                    else
                        showStandIn({ given.view, given.url, given.fitting, nullptr, reduced });
                });
            });
        }
        it = shown.erase(it);
    }
    return released;
}

void WebImage::showStandIn(GivenBack given)
{
    auto view = given.view.lock();
    if (!view)
        return;
    given.inWindow = view->window() != nullptr;
    view->setImage(given.standIn);
    // Back on screen the picture is there at once when the disk store has it: a screen that
    // returns draws whole. Without its file it is loaded anew behind the stand-in.
    view->setRestoreWhenShown(restoreWhenShown(given));
}

std::function<void()> WebImage::restoreWhenShown(const GivenBack& given)
{
    return [given] {
        // A view is never moved to a window while a screen is drawn: these are a drawing's.
        if (g_restoringLater)
            restore(given, g_restoringLater->m_cameBack);
        else
            restore(given, given.inWindow ? std::function<void()>([] { }) : nullptr);
    };
}

void WebImage::restore(const GivenBack& given, std::function<void()> cameBack)
{
    auto view = given.view.lock();
    if (!view)
        return;
    auto& cache = ImageCache::shared();
    const auto& fitting = given.fitting;
    auto show = [given](const std::shared_ptr<ImageView>& view, std::shared_ptr<Image> image) {
        view->setImage(image);
        view->setNeedsLayout();
        rememberShown(view, image, given.url, given.fitting, given.placeholder);
    };
    if (!cameBack) {
        auto image = fitting ? cache.imageFromMemoryOrDisk(given.url, fitting->box, fitting->fit) : cache.imageFromMemoryOrDisk(given.url);
        if (image)
            show(view, std::move(image));
        else
            downloadAgain(given, nullptr);
        return;
    }
    // Drawn where decoding must not hold the main thread: a copy in memory is shown at once,
    // else the file is decoded on the pictures' worker while the stand-in is drawn.
    if (auto image = fitting ? cache.imageFromMemory(given.url, fitting->box, fitting->fit) : cache.imageFromMemory(given.url)) {
        show(view, std::move(image));
        return;
    }
    std::optional<std::pair<PixelSize, PixelFit>> box;
    if (fitting)
        box.emplace(fitting->box, fitting->fit);
    ++loads().decodingAside;
    cache.imageFromDiskLater(given.url, box, [given, show, cameBack = std::move(cameBack)](std::shared_ptr<Image> image) {
        --loads().decodingAside;
        auto view = given.view.lock();
        // A view given another picture meanwhile keeps it.
        if (!view || view->image() != given.standIn)
            return;
        if (!image) {
            downloadAgain(given, cameBack);
            return;
        }
        show(view, std::move(image));
        cameBack();
    });
}

std::shared_ptr<Image> WebImage::drawWithPicturesBack(const std::function<std::shared_ptr<Image>()>& draw, double limitSeconds)
{
    auto picture = draw();
    if (loads().decodingAside == 0)
        return picture;
    // A frame would show them at the next one; a still picture waits for them once.
    (void)base::RunLoop::main().runUntil([] { return loads().decodingAside == 0; }, limitSeconds);
    return draw();
}

void WebImage::downloadAgain(const GivenBack& given, std::function<void()> cameBack)
{
    auto view = given.view.lock();
    if (!view)
        return;
    // A failure while the network is away is not the picture's: it is asked for again once the
    // network is back. Any other failure leaves the stand-in for good.
    auto done = [given, cameBack](std::shared_ptr<Image> image) {
        if (!image) {
            if (!net::Reachability::isReachable())
                awaitNetwork(given, cameBack);
            return;
        }
        if (cameBack)
            cameBack();
    };
    if (given.placeholder) {
        setImageWithURL(view, given.url, given.placeholder, done);
        return;
    }
    loadForView(view, given.url, given.fitting, [given, done](std::shared_ptr<Image> image) {
        auto view = given.view.lock();
        if (view && image) {
            view->setImage(image);
            view->setNeedsLayout();
            rememberShown(view, image, given.url, given.fitting, nullptr);
        }
        done(std::move(image)); // the reduced copy stays on failure
    });
}

void WebImage::awaitNetwork(const GivenBack& given, std::function<void()> cameBack)
{
    auto& all = loads();
    auto view = given.view.lock();
    if (!view)
        return;
    std::erase_if(all.awaitingNetwork, [&](const auto& entry) {
        auto waiting = entry.first.lock();
        return !waiting || waiting == view;
    });
    all.awaitingNetwork.emplace_back(view, [given, cameBack = std::move(cameBack)] {
        auto view = given.view.lock();
        // Only a view still showing the stand-in waits for the picture.
        if (view && view->image() == given.standIn)
            downloadAgain(given, cameBack);
    });
    if (all.networkCheck.isActive())
        return;
    all.networkCheck.start(base::RunLoop::main(), kNetworkCheckSeconds, true, [] {
        if (!net::Reachability::isReachable())
            return;
        auto& all = loads();
        all.networkCheck.stop();
        auto waiting = std::exchange(all.awaitingNetwork, {});
        for (const auto& entry : waiting)
            entry.second();
    });
}

std::shared_ptr<Image> WebImage::reducedCopy(const Image& picture)
{
    constexpr int kReduction = 4;
    const int width = picture.pixelWidth();
    const int height = picture.pixelHeight();
    if (width < kReduction || height < kReduction || picture.pixels().size() != size_t(width) * size_t(height) * 4)
        return nullptr;
    // Each pixel the average of the block of the picture it covers, its colours weighted by
    // their alpha, read straight from the picture's pixels: a memory warning makes no copy of the
    // whole picture to reduce it.
    const int reducedWidth = std::max(1, int(std::lround(double(width) / kReduction)));
    const int reducedHeight = std::max(1, int(std::lround(double(height) / kReduction)));
    const uint8_t* source = picture.pixels().data();
    std::vector<uint8_t> pixels(size_t(reducedWidth) * size_t(reducedHeight) * 4);
    uint8_t* out = pixels.data();
    for (int y = 0; y < reducedHeight; ++y) {
        const int top = int(int64_t(y) * height / reducedHeight);
        const int bottom = std::max(top + 1, int(int64_t(y + 1) * height / reducedHeight));
        for (int x = 0; x < reducedWidth; ++x, out += 4) {
            const int left = int(int64_t(x) * width / reducedWidth);
            const int right = std::max(left + 1, int(int64_t(x + 1) * width / reducedWidth));
            uint64_t alpha = 0;
            uint64_t colour[3] = { 0, 0, 0 };
            for (int sy = top; sy < bottom; ++sy) {
                const uint8_t* p = source + (size_t(sy) * size_t(width) + size_t(left)) * 4;
                for (int sx = left; sx < right; ++sx, p += 4) {
                    alpha += p[3];
                    for (int c = 0; c < 3; ++c)
                        colour[c] += uint64_t(p[c]) * p[3];
                }
            }
            const uint64_t count = uint64_t(right - left) * uint64_t(bottom - top);
            for (int c = 0; c < 3; ++c)
                out[c] = alpha ? uint8_t((colour[c] + alpha / 2) / alpha) : 0;
            out[3] = uint8_t((alpha + count / 2) / count);
        }
    }
    return std::make_shared<Image>(reducedWidth, reducedHeight, std::move(pixels), picture.scale() / kReduction);
}

WebImage::LoadId WebImage::loadForView(const std::shared_ptr<ImageView>& view, const std::string& url, Completion completion)
{
    return loadForView(view, url, std::nullopt, std::move(completion));
}

WebImage::LoadId WebImage::loadForView(const std::shared_ptr<ImageView>& view, const std::string& url, double magnification,
    Completion completion)
{
    auto fitting = view ? fittingFor(*view) : std::nullopt;
    // The view keeps its box: an aspect-fit picture needs no pixels beyond what fits inside it.
    if (fitting && view->contentMode() == ContentMode::ScaleAspectFit)
        fitting->fit = PixelFit::Fit;
    if (fitting && magnification > 1) {
        fitting->box.width = int(std::ceil(fitting->box.width * magnification));
        fitting->box.height = int(std::ceil(fitting->box.height * magnification));
    }
    return loadForView(view, url, fitting, std::move(completion));
}

WebImage::LoadId WebImage::loadForView(const std::shared_ptr<ImageView>& view, const std::string& url,
    std::optional<ImageDownloader::Fitting> fitting, Completion completion)
{
    if (!view)
        return 0;
    cancelImageLoad(*view);
    const ImageView* key = view.get();
    std::weak_ptr<ImageView> weakView = view;
    auto id = std::make_shared<LoadId>(0);
    *id = load(url, fitting, [key, weakView, id, completion](std::shared_ptr<Image> image) {
        auto found = loads().byView.find(key);
        if (found != loads().byView.end() && found->second == *id)
            loads().byView.erase(found);
        if (weakView.expired())
            return;
        if (completion)
            completion(std::move(image));
    });
    loads().byView[key] = *id;
    return *id;
}

void WebImage::cancelImageLoad(const ImageView& view)
{
    auto found = loads().byView.find(&view);
    if (found == loads().byView.end())
        return;
    LoadId id = found->second;
    loads().byView.erase(found);
    cancel(id);
}

bool WebImage::isLoading(const ImageView& view)
{
    return loads().byView.contains(&view);
}

}
