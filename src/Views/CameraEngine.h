#pragma once

#include "platform/services/ImagePickerController.h"

#include <memory>
#include <string>

namespace ui {
class Image;
class View;
class ViewController;
}

class CameraEngine;

// What a CameraEngine reports.
class CameraEngineDelegate {
public:
    virtual ~CameraEngineDelegate() = default;
    // The camera is not available: code −1, "您的设备无法调用摄像头".
    virtual void CameraFailed_Err(int code, const std::string& message) = 0;
    virtual void CameraCanceled() { }
    // A photo was taken or chosen; the picture redrawn for upload.
    virtual void CameraDidTakePhotoFinished(const std::shared_ptr<ui::Image>&) { }
    // The camera screen has closed after a photo; the picture as taken.
    virtual void CameraDidDismissModal(const std::shared_ptr<ui::Image>&) { }
};

// The camera helper: saves a picture to the photo album with a short "下载成功" notice, and starts
// the camera (photo or movie) or the album (photo) on a screen, reporting to its delegate.
//
// Saving keeps the engine alive until the album has answered, so a caller may make an engine for
// one save and let go of it at once:
//
//     std::make_shared<CameraEngine>()->saveImgToAlbum(picture);
//
// Main thread only.
class CameraEngine : public services::ImagePickerControllerDelegate, public std::enable_shared_from_this<CameraEngine> {
public:
    // The kind of result a started picker is awaited for.
    enum MediaOperation { CameraPhoto = 0, CameraVideo = 1, AlbumPhoto = 2 };

    static constexpr const char* kSavedNotice = "下载成功";
    static constexpr const char* kNoCameraMessage = "您的设备无法调用摄像头";

    CameraEngine();

    std::shared_ptr<services::ImagePickerController> picker;
    std::string fileName;
    std::string filePath;
    float imgDensity = 1.0f;
    bool allowediting = false;
    std::weak_ptr<CameraEngineDelegate> delegate;
    int imgsavepathtype = 0;
    std::string picAssetUrl;

    // Writes the picture to the album; the answer comes to image_didFinishSavingWithError_contextInfo.
    // A missing picture is a failed save.
    void saveImgToAlbum(const std::shared_ptr<ui::Image>& image);
    // After a save: on success the notice "下载成功" on the application's last window for 2.0 s;
    // after an error nothing.
    void image_didFinishSavingWithError_contextInfo(const std::shared_ptr<ui::Image>& image, int error);

    void startCameraTakePhoto(const std::shared_ptr<ui::ViewController>& presenter);
    void startCameraTakeVideo(const std::shared_ptr<ui::ViewController>& presenter);
    void openPhotoAlbum(const std::shared_ptr<ui::ViewController>& presenter);
    // Tells the picker of the last camera start to take a picture.
    void takePhoto();

    // The first view of the tree, the view itself first and then its subviews depth-first, whose
    // class name (without namespace) is `name`; null when none is.
    static std::shared_ptr<ui::View> findView_withName(const std::shared_ptr<ui::View>& view, const std::string& name);
    // An alert titled with the text, with the one button "确定".
    void handleError(const std::string& text);
    // Does nothing.
    void errorCheck_didFinishSavingWithError_contextInfo() { }

    void imagePickerController_didFinishPickingMediaWithInfo(services::ImagePickerController& picker,
        const services::PickedMedia& media) override;
    void imagePickerControllerDidCancel(services::ImagePickerController& picker) override;

private:
    // Keeps the presenter; false, with the failure told to the delegate, when there is no camera.
    bool useCamera(const std::shared_ptr<ui::ViewController>& presenter);
    std::shared_ptr<services::ImagePickerController> makePicker(services::ImagePickerController::SourceType source);
    void present(std::shared_ptr<services::ImagePickerController> made, MediaOperation operation);
    void dismissPicker(std::function<void()> completion = {});

    std::shared_ptr<ui::ViewController> m_par;
    int m_mediaoperation = CameraPhoto;
};
