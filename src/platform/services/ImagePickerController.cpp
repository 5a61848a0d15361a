/*
 * Takes a picker from its source to an answer for the delegate. loadView builds the view and ties
 * its taps to this controller, then viewDidLoad shows the shutter or starts reading the library
 * into the grid. A tapped item or a camera picture becomes a PickedMedia that leaves through
 * finishPicking, while cancel gives the other answer. A photo's file is decoded in between, and
 * m_pickPending decides whether its result still counts when it arrives.
 */
#include "platform/services/ImagePickerController.h"

#include "platform/base/BackgroundQueue.h"
#include "platform/gfx/ImageDecoding.h"
#include "platform/services/Camera.h"
#include "platform/services/ImagePickerView.h"
#include "platform/services/PhotoAsset.h"
#include "platform/services/PhotoLibrary.h"
#include "platform/ui/Screen.h"

#include <algorithm>

namespace services {

bool ImagePickerController::isSourceTypeAvailable(SourceType source)
{
    return source != SourceType::Camera || Camera::shared().isAvailable();
}

void ImagePickerController::finishPicking(const PickedMedia& media)
{
    // Cleared before the delegate hears of it, so a photo still being decoded when another answer
    // is given finds its pick no longer pending and is dropped.
    m_pickPending = 0;
    if (auto listener = delegate())
        listener->imagePickerController_didFinishPickingMediaWithInfo(*this, media);
}

void ImagePickerController::cancel()
{
    // A photo still being decoded is not picked after all.
    m_pickPending = 0;
    if (auto listener = delegate())
        listener->imagePickerControllerDidCancel(*this);
    else
        dismissViewControllerAnimated(true); // nobody to close it: it leaves by itself
}

void ImagePickerController::takePicture()
{
    if (m_sourceType != SourceType::Camera)
        return;
    PickedMedia media;
    media.mediaType = PickedMedia::Image;
    // Without a picture from the camera nothing is reported and the picker stays as it is.
    media.originalImage = Camera::shared().capturePhoto();
    if (!media.originalImage)
        return;
    if (m_allowsEditing)
        media.editedImage = media.originalImage;
    finishPicking(media);
}

bool ImagePickerController::accessibilityPerformEscape()
{
    cancel();
    return true;
}

bool ImagePickerController::offersPhotos() const
{
    return m_mediaTypes.empty() || std::find(m_mediaTypes.begin(), m_mediaTypes.end(), PickedMedia::Image) != m_mediaTypes.end();
}

bool ImagePickerController::offersVideos() const
{
    // Unlike offersPhotos this has no case for an empty list, so a picker without media types
    // offers photos and no videos.
    return std::find(m_mediaTypes.begin(), m_mediaTypes.end(), PickedMedia::Movie) != m_mediaTypes.end();
}

std::shared_ptr<ImagePickerView> ImagePickerController::pickerView()
{
    return std::dynamic_pointer_cast<ImagePickerView>(view());
}

void ImagePickerController::loadView()
{
    // Photos win the title when both kinds are offered; the video title is for movies alone.
    const char* title = m_sourceType == SourceType::Camera ? "相机" : offersPhotos() ? "照片" : "视频";
    auto shown = ImagePickerView::make(ui::Screen::main().bounds(), title);
    // The controller owns the view and the view owns these callbacks, so a strong pointer in them
    // would keep both alive for good.
    std::weak_ptr<ImagePickerController> weak = std::static_pointer_cast<ImagePickerController>(shared_from_this());
    shown->onCancel = [weak] {
        if (auto self = weak.lock())
            self->cancel();
    };
    shown->onItem = [weak](size_t index) {
        if (auto self = weak.lock())
            self->pickItem(index);
    };
    shown->onShutter = [weak] {
        if (auto self = weak.lock())
            self->takePicture();
    };
    setView(std::move(shown));
}

void ImagePickerController::viewDidLoad()
{
    auto shown = pickerView();
    if (m_sourceType != SourceType::Camera) {
        readLibrary();
        return;
    }
    if (Camera::shared().isAvailable())
        shown->showShutter();
    else
        shown->showMessage(kNoCameraText);
}

// The library calls back once for each group and then with null. The list and the count are shared
// pointers so that they last from call to call after this method has returned. m_libraryRead
// closes the reading: once items or an error are shown, later calls change nothing.
void ImagePickerController::readLibrary()
{
    m_library = PhotoLibrary::shared();
    auto items = std::make_shared<std::vector<std::shared_ptr<PhotoAsset>>>();
    auto groups = std::make_shared<size_t>(0);
    std::weak_ptr<ImagePickerController> weak = std::static_pointer_cast<ImagePickerController>(shared_from_this());
    m_library->enumerateGroups(
        [weak, items, groups](const PhotoGroup* group) {
            auto self = weak.lock();
            if (!self || self->m_libraryRead)
                return;
            // The count moves only for the saved-photos album: the first group finds 0 and is
            // read, the second finds 1 and is left out.
            if (group) {
                // The saved-photos album is the library's first group, its camera roll.
                if (self->m_sourceType == SourceType::SavedPhotosAlbum && (*groups)++ > 0)
                    return;
                for (const auto& asset : group->assets) {
                    const bool wanted = asset && ((asset->type() == PhotoAsset::Type::Photo && self->offersPhotos())
                        || (asset->type() == PhotoAsset::Type::Video && self->offersVideos()));
                    if (wanted)
                        items->push_back(asset);
                }
                return;
            }
            // Newest first; items without a date after the dated ones.
            std::stable_sort(items->begin(), items->end(), [](const auto& a, const auto& b) {
                // Dates 10, none and 30 come out as 30, 10, none. Two undated items, or two of
                // equal date, compare as neither first, so the stable sort leaves them in the
                // library's order.
                const auto first = a->date();
                const auto second = b->date();
                return first && (!second || first->secondsSince1970 > second->secondsSince1970);
            });
            self->m_libraryRead = true;
            self->pickerView()->showItems(std::move(*items), self->offersPhotos() ? kNoPhotosText : kNoVideosText);
        },
        [weak](const std::string&) {
            auto self = weak.lock();
            if (!self || self->m_libraryRead)
                return;
            self->m_libraryRead = true;
            self->pickerView()->showMessage(kUnreadableText);
        });
}

// A video answers at once with its file, a photo without a file at once with its screen-sized
// picture, and a photo with a file later, once decoded.
void ImagePickerController::pickItem(size_t index)
{
    auto shown = isViewLoaded() ? pickerView() : nullptr;
    // While a photo is being decoded every further tap is refused, one on a video too. The index
    // is checked against the items the view shows now.
    if (!shown || index >= shown->items().size() || m_pickPending)
        return;
    const auto asset = shown->items()[index];
    PickedMedia media;
    media.referenceURL = asset->url();
    if (asset->type() == PhotoAsset::Type::Video) {
        media.mediaType = PickedMedia::Movie;
        media.mediaURL = asset->file();
        if (!media.mediaURL.empty())
            finishPicking(media);
        return;
    }
    media.mediaType = PickedMedia::Image;
    const std::filesystem::path file = asset->file();
    if (file.empty()) {
        // A library that keeps no files hands over its screen-sized picture.
        media.originalImage = asset->fullScreenImage();
        if (m_allowsEditing)
            media.editedImage = media.originalImage;
        if (media.originalImage)
            finishPicking(media);
        return;
    }
    // The whole photo is read off the main loop; a second tap meanwhile is not a second pick.
    const uint64_t pick = ++m_picks;
    // Picks are numbered from 1, which leaves 0 free for none. If pick 1 is cancelled and pick 2
    // begun, the picture of pick 1 arrives to find 2 pending and is ignored.
    m_pickPending = pick;
    std::weak_ptr<ImagePickerController> weak = std::static_pointer_cast<ImagePickerController>(shared_from_this());
    // The job captures only the path and so touches nothing of the controller; the half-filled
    // media waits in the callback for its picture.
    ui::pictureDecodingQueue().post<std::shared_ptr<ui::Image>>(
        [file] { return ui::imageFromFileForBox(file, { kPickedPixelLimit, kPickedPixelLimit }, ui::PixelFit::Fit); },
        [weak, pick, media](std::shared_ptr<ui::Image> picture) mutable {
            auto self = weak.lock();
            if (!self || self->m_pickPending != pick)
                return;
            // Cleared before the picture is looked at, so after a failed decoding the grid takes
            // taps again.
            self->m_pickPending = 0;
            if (!picture)
                return;
            media.originalImage = std::move(picture);
            if (self->m_allowsEditing)
                media.editedImage = media.originalImage;
            self->finishPicking(media);
        });
}

}
