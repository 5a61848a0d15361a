/*
 * Starts the platform's image picker for a photo, a movie or an album choice and turns its answers
 * into album saves and delegate calls. Each start keeps the presenter, builds a picker with
 * makePicker and hands it to present, which records the operation; the finish callback branches on
 * that record. Saved pictures are answered in image_didFinishSavingWithError_contextInfo, which
 * shows the notice. The engine must be owned by a shared_ptr, because it gives the album a shared
 * reference to itself and the picker a weak one.
 */
#include "Views/CameraEngine.h"

#include "Model/Util/ImageCompress.h"
#include "platform/gfx/Image.h"
#include "platform/services/PhotoAlbum.h"
#include "platform/ui/AlertView.h"
#include "platform/ui/Application.h"
#include "platform/ui/Notice.h"
#include "platform/ui/Window.h"

#include <cxxabi.h>
#include <cstdlib>
#include <typeinfo>

using services::ImagePickerController;

namespace {

// "ui::Label" → "Label".
std::string className(const ui::View& view)
{
    // For a reference to a polymorphic class, typeid gives the object's own class, so a subclass
    // is not found under its base's name.
    const char* mangled = typeid(view).name();
    int status = 0;
    // With a null buffer the demangler allocates the result with malloc, so it is copied into the
    // string and then released with free. On failure the mangled name serves instead, and free
    // accepts the null.
    char* demangled = abi::__cxa_demangle(mangled, nullptr, nullptr, &status);
    std::string name = status == 0 && demangled ? demangled : mangled;
    std::free(demangled);
    // Only the part after the last "::" is kept, so "a::b::Label" gives "Label".
    const size_t colon = name.rfind("::");
    return colon == std::string::npos ? name : name.substr(colon + 2);
}

}

CameraEngine::CameraEngine() = default;

void CameraEngine::saveImgToAlbum(const std::shared_ptr<ui::Image>& image)
{
    // The completion keeps the engine until the album has answered.
    services::PhotoAlbum::shared().saveImage(image, [self = shared_from_this(), image](int error) {
        self->image_didFinishSavingWithError_contextInfo(image, error);
    });
}

void CameraEngine::image_didFinishSavingWithError_contextInfo(const std::shared_ptr<ui::Image>&, int error)
{
    if (error != 0)
        return;
    const auto& windows = ui::Application::shared().windows();
    if (!windows.empty())
        ui::Notice::showText(windows.back(), kSavedNotice, ui::Notice::defaultDelay);
}

std::shared_ptr<ImagePickerController> CameraEngine::makePicker(ImagePickerController::SourceType source)
{
    auto made = std::make_shared<ImagePickerController>();
    made->setSourceType(source);
    // The engine owns the picker, so the picker gets only a weak reference back; a shared one
    // could keep both alive in a cycle.
    made->setDelegate(weak_from_this());
    return made;
}

void CameraEngine::present(std::shared_ptr<ImagePickerController> made, MediaOperation operation)
{
    // The picker and the operation are stored before the screen is presented, so takePhoto and the
    // finish callback refer to this start. A later start replaces both.
    picker = std::move(made);
    m_mediaoperation = operation;
    if (m_par)
        m_par->presentViewController(picker, true);
}

bool CameraEngine::useCamera(const std::shared_ptr<ui::ViewController>& presenter)
{
    // The presenter is replaced even when the check below fails.
    m_par = presenter;
    if (ImagePickerController::isSourceTypeAvailable(ImagePickerController::SourceType::Camera))
        return true;
    if (auto listener = delegate.lock())
        listener->CameraFailed_Err(-1, kNoCameraMessage);
    return false;
}

void CameraEngine::startCameraTakePhoto(const std::shared_ptr<ui::ViewController>& presenter)
{
    if (!useCamera(presenter))
        return;
    auto made = makePicker(ImagePickerController::SourceType::Camera);
    // Here the caller's flag decides about editing, whereas openPhotoAlbum turns it on regardless.
    made->setAllowsEditing(allowediting);
    made->setModalTransitionStyle(ImagePickerController::TransitionStyle::FlipHorizontal);
    present(std::move(made), CameraPhoto);
}

void CameraEngine::startCameraTakeVideo(const std::shared_ptr<ui::ViewController>& presenter)
{
    if (!useCamera(presenter))
        return;
    auto made = makePicker(ImagePickerController::SourceType::Camera);
    made->setMediaTypes({ services::PickedMedia::Movie });
    present(std::move(made), CameraVideo);
}

void CameraEngine::openPhotoAlbum(const std::shared_ptr<ui::ViewController>& presenter)
{
    m_par = presenter;
    if (!ImagePickerController::isSourceTypeAvailable(ImagePickerController::SourceType::PhotoLibrary))
        return;
    auto made = makePicker(ImagePickerController::SourceType::PhotoLibrary);
    made->setMediaTypes({ services::PickedMedia::Image });
    made->setAllowsEditing(true);
    made->setModalTransitionStyle(ImagePickerController::TransitionStyle::FlipHorizontal);
    present(std::move(made), AlbumPhoto);
}

void CameraEngine::takePhoto()
{
    if (picker)
        picker->takePicture();
}

void CameraEngine::dismissPicker(std::function<void()> completion)
{
    if (m_par)
        m_par->dismissViewControllerAnimated(true, std::move(completion));
}

void CameraEngine::imagePickerController_didFinishPickingMediaWithInfo(ImagePickerController&, const services::PickedMedia& media)
{
    switch (m_mediaoperation) {
    case CameraPhoto: {
        if (media.mediaType != services::PickedMedia::Image)
            return;
        // The two pictures part ways here: the redrawn one goes to the album and to the first
        // delegate call, the one as taken is held back for the call after the screen has closed.
        auto taken = media.originalImage;
        auto redrawn = ImageCompress::imageRedraw(taken);
        saveImgToAlbum(redrawn);
        if (auto listener = delegate.lock())
            listener->CameraDidTakePhotoFinished(redrawn);
        // The closing animation does not prolong the engine's life; if the engine or its delegate
        // is gone by then, the second call is dropped.
        std::weak_ptr<CameraEngine> weakSelf = weak_from_this();
        dismissPicker([weakSelf, taken] {
            auto self = weakSelf.lock();
            if (auto listener = self ? self->delegate.lock() : nullptr)
                listener->CameraDidDismissModal(taken);
        });
        break;
    }
    case CameraVideo:
        // The movie is saved from its file path without a completion, so no notice and no delegate
        // call follow.
        if (media.mediaType == services::PickedMedia::Movie && !media.mediaURL.empty())
            services::PhotoAlbum::shared().saveVideoAtPath(media.mediaURL, {});
        break;
    case AlbumPhoto:
        if (media.mediaType != services::PickedMedia::Image)
            return;
        // Stored before the delegate is called, so that the listener can already read it.
        picAssetUrl = media.referenceURL;
        if (auto listener = delegate.lock())
            listener->CameraDidTakePhotoFinished(ImageCompress::imageRedraw(media.originalImage));
        dismissPicker();
        break;
    }
}

void CameraEngine::imagePickerControllerDidCancel(ImagePickerController&)
{
    dismissPicker();
    if (auto listener = delegate.lock())
        listener->CameraCanceled();
}

std::shared_ptr<ui::View> CameraEngine::findView_withName(const std::shared_ptr<ui::View>& view, const std::string& name)
{
    if (!view)
        return nullptr;
    if (className(*view) == name)
        return view;
    for (const auto& subview : view->subviews()) {
        if (auto found = findView_withName(subview, name))
            return found;
    }
    return nullptr;
}

void CameraEngine::handleError(const std::string& text)
{
    auto alert = std::make_shared<ui::AlertView>(text, "", std::weak_ptr<ui::AlertViewDelegate> {}, std::string("确定"));
    alert->show();
}
