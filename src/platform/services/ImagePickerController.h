#pragma once

#include "platform/ui/ViewController.h"

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace ui {
class Image;
}

namespace services {

class ImagePickerController;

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
// and takePicture: the picker's own controls call them, and so do tests.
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

private:
    std::weak_ptr<ImagePickerControllerDelegate> m_delegate;
    std::vector<std::string> m_mediaTypes;
    SourceType m_sourceType { SourceType::PhotoLibrary };
    TransitionStyle m_transitionStyle { TransitionStyle::CoverVertical };
    bool m_allowsEditing { false };
};

}
