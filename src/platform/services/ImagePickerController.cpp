#include "platform/services/ImagePickerController.h"

#include "platform/services/Camera.h"

namespace services {

bool ImagePickerController::isSourceTypeAvailable(SourceType source)
{
    return source != SourceType::Camera || Camera::shared().isAvailable();
}

void ImagePickerController::finishPicking(const PickedMedia& media)
{
    if (auto listener = delegate())
        listener->imagePickerController_didFinishPickingMediaWithInfo(*this, media);
}

void ImagePickerController::cancel()
{
    if (auto listener = delegate())
        listener->imagePickerControllerDidCancel(*this);
}

void ImagePickerController::takePicture()
{
    if (m_sourceType != SourceType::Camera)
        return;
    PickedMedia media;
    media.mediaType = PickedMedia::Image;
    media.originalImage = Camera::shared().capturePhoto();
    if (!media.originalImage)
        return;
    if (m_allowsEditing)
        media.editedImage = media.originalImage;
    finishPicking(media);
}

}
