#pragma once

#include "platform/ui/ViewController.h"

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace ui {
class Image;
}

namespace services {

class ImagePickerController;
class ImagePickerView;
class PhotoLibrary;

// What the reader took or chose in a picker.
struct PickedMedia {
    static constexpr const char* Image = "public.image";
    static constexpr const char* Movie = "public.movie";

    std::string mediaType; // Image or Movie
    std::shared_ptr<ui::Image> originalImage; // a picture as taken or chosen
    std::shared_ptr<ui::Image> editedImage; // the cropped picture, when cropping was on
    std::filesystem::path mediaURL; // a movie's file
    std::string referenceURL; // the library address of a chosen item
};

// Hears the picker's outcome; a picker does not close by itself, its presenter dismisses it.
class ImagePickerControllerDelegate {
public:
    virtual ~ImagePickerControllerDelegate() = default;
    virtual void imagePickerController_didFinishPickingMediaWithInfo(ImagePickerController&, const PickedMedia&) { }
    virtual void imagePickerControllerDidCancel(ImagePickerController&) { }
};

// The platform's screen for taking a photo or a movie with the camera, or choosing a picture from
// the photo library (the album's folder). The reader's answers come through finishPicking, cancel
// and takePicture: the picker's own controls call them (ImagePickerView), and so do tests.
//
// From the library it shows the items its media types ask for (photos; the videos for movies),
// newest first: a whole library (PhotoLibrary) or the camera roll alone (SavedPhotosAlbum). A tap
// on a photo decodes its file off the main loop (at most kPickedPixelLimit pixels a side) and
// finishes with it; a tap on a video finishes with its file. With the camera as source it shows the
// shutter, or says that there is no camera. "取消" and the reader's escape cancel.
class ImagePickerController : public ui::ViewController {
public:
    enum class SourceType { PhotoLibrary, Camera, SavedPhotosAlbum };
    enum class TransitionStyle { CoverVertical, FlipHorizontal, CrossDissolve };

    // The camera when the process has one (Camera); the library and the album always.
    static bool isSourceTypeAvailable(SourceType source);

    SourceType sourceType() const { return m_sourceType; }
    void setSourceType(SourceType source) { m_sourceType = source; }
    // Empty: pictures only.
    const std::vector<std::string>& mediaTypes() const { return m_mediaTypes; }
    void setMediaTypes(std::vector<std::string> types) { m_mediaTypes = std::move(types); }
    bool allowsEditing() const { return m_allowsEditing; }
    void setAllowsEditing(bool allows) { m_allowsEditing = allows; }
    TransitionStyle modalTransitionStyle() const { return m_transitionStyle; }
    void setModalTransitionStyle(TransitionStyle style) { m_transitionStyle = style; }
    std::shared_ptr<ImagePickerControllerDelegate> delegate() const { return m_delegate.lock(); }
    void setDelegate(std::weak_ptr<ImagePickerControllerDelegate> delegate) { m_delegate = std::move(delegate); }

    // The reader's answers.
    void finishPicking(const PickedMedia& media);
    void cancel();
    // The shutter: with the camera as source, the camera's picture is the result.
    void takePicture();

    // The largest side, in pixels, a chosen photo is decoded at.
    static constexpr int kPickedPixelLimit = 4096;
    static constexpr const char* kNoCameraText = "没有可用的相机";
    static constexpr const char* kNoPhotosText = "相册中没有照片";
    static constexpr const char* kNoVideosText = "相册中没有视频";
    static constexpr const char* kUnreadableText = "无法读取相册";

    // The picker's screen (its view, once loaded).
    std::shared_ptr<ImagePickerView> pickerView();
    // Whether the library's items were read into the grid (or the reason there are none shown).
    bool hasReadLibrary() const { return m_libraryRead; }
    // A tap on the grid's item `index`: finishes picking with it, a photo once decoded.
    void pickItem(size_t index);

    // Escape cancels, as "取消" does.
    bool accessibilityPerformEscape() override;

protected:
    void loadView() override;
    void viewDidLoad() override;

private:
    void readLibrary();
    // What its media types ask for: photos when none or "public.image", videos for "public.movie".
    bool offersPhotos() const;
    bool offersVideos() const;

    std::shared_ptr<PhotoLibrary> m_library; // held while it is read
    uint64_t m_pickPending { 0 }; // the pick whose photo is being decoded, 0 for none
    uint64_t m_picks { 0 };
    bool m_libraryRead { false };
    std::weak_ptr<ImagePickerControllerDelegate> m_delegate;
    std::vector<std::string> m_mediaTypes;
    SourceType m_sourceType { SourceType::PhotoLibrary };
    TransitionStyle m_transitionStyle { TransitionStyle::CoverVertical };
    bool m_allowsEditing { false };
};

}
