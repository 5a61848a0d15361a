#pragma once

#include "Special/EnrollLayout.h"
#include "Special/EnrollSubmitter.h"
#include "Special/EnrollValues.h"
#include "Views/MediaChangeDelegate.h"
#include "Views/PlexoPhotoBrowserDataSource.h"
#include "Views/PlexoPhotoScrollViewController.h"
#include "platform/services/ImagePickerController.h"
#include "platform/services/MediaSource.h"
#include "platform/ui/ActionSheet.h"
#include "platform/ui/TextField.h"
#include "platform/ui/TextView.h"
#include "platform/ui/View.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

class CommonActivityView;
class EnrollEntity;
class ImageDeleteView;
class MPMediaPlayerView;
class ParentController;
class SpecialType;

namespace ui {
class Button;
class ImageView;
class Label;
}

// The enrolment form of a special topic, the one view of its row: the block's intro, then per
// field its caption and controls (a text field, a text box with its hint, choice buttons,
// picture tiles or a video tile) and "提交"; after a submission the intro and
// "添加一条新报名信息" only. Its frames are EnrollLayout's, its values EnrollValues', and
// "提交" sends through EnrollSubmitter once nothing is missing.
//
// A tile takes a picture or the video from the platform's picker (the source chosen in an
// action sheet: the camera only where there is one), shows a picked picture in the gallery and
// plays the video full screen; its delete button removes what it shows. Each control keeps its
// field (and item) with it.
//
// Made by the topic page, which shows it in the row of the first style-9 block; the form is
// built again, empty, for every new reply of the topic.
class EnrollFormView : public ui::View,
                       public ui::TextFieldDelegate,
                       public ui::TextViewDelegate,
                       public ui::ActionSheetDelegate,
                       public services::ImagePickerControllerDelegate,
                       public PlexoPhotoBrowserDataSource,
                       public PlexoPhotoScrollViewControllerDelegate,
                       public MediaChangeDelegate,
                       public EnrollSubmitter::Screen {
public:
    static constexpr const char* kSubmitTitle = "提交";
    static constexpr const char* kAddAnotherTitle = "添加一条新报名信息";
    static constexpr const char* kCameraTitle = "拍照";
    static constexpr const char* kVideoCameraTitle = "摄像";
    static constexpr const char* kLibraryTitle = "从相册选择";
    static constexpr const char* kCancelTitle = "取消";
    // The box a picked picture is shrunk to fit, whole, before it is shown and sent: the size of
    // the pictures the enrolment takes.
    static constexpr double kPictureMaxSide = 1280;

    // `page` presents the picker, the gallery and the player and carries the busy overlay;
    // `pageChanged` reloads its list when the form's height changed.
    static std::shared_ptr<EnrollFormView> create(std::weak_ptr<ParentController> page, std::string topicId, std::function<void()> pageChanged);
    explicit EnrollFormView(ui::Rect frame); // use create
    ~EnrollFormView() override;

    // Shows the block's form: built anew, emptied of values and media, when the block is not the
    // one shown (a new reply of the topic); kept as it is otherwise.
    void show(const std::shared_ptr<SpecialType>& block);
    // After a submission on this page.
    bool hasSign() const { return m_hasSign; }
    // Ends the editing of the form's text in progress: its text counts, the keyboard goes and
    // the page drops back. False when none of its texts was being edited.
    bool endTextEditing();

    // What the form shows, per field of the block.
    struct FieldControls {
        std::shared_ptr<EnrollEntity> field;
        std::shared_ptr<ui::Label> caption;
        std::shared_ptr<ui::TextField> textField;
        std::shared_ptr<ui::TextView> textView;
        std::shared_ptr<ui::Label> hint;
        std::vector<std::shared_ptr<ui::Button>> choices;
        std::vector<std::shared_ptr<ImageDeleteView>> tiles;
    };
    const std::vector<FieldControls>& controls() const { return m_controls; }
    const std::shared_ptr<ui::Button>& submitButton() const { return m_submitButton; }
    const std::shared_ptr<ui::Button>& addAnotherButton() const { return m_addAnotherButton; }
    const EnrollValues& values() const { return m_values; }
    const std::shared_ptr<EnrollSubmitter>& submitter() const { return m_submitter; }
    // The picker presented for a tile, the source sheet and the playing video while they are up.
    const std::shared_ptr<services::ImagePickerController>& picker() const { return m_picker; }
    const std::shared_ptr<ui::ActionSheet>& sourceSheet() const { return m_sheet; }
    const std::shared_ptr<MPMediaPlayerView>& player() const { return m_player; }

    // --- Delegates ---
    void textFieldDidBeginEditing(ui::TextField& field) override;
    void textFieldDidEndEditing(ui::TextField& field) override;
    bool textFieldShouldReturn(ui::TextField&) override { return false; }
    void textViewDidBeginEditing(ui::TextView& box) override;
    void textViewDidChange(ui::TextView& box) override;
    void textViewDidEndEditing(ui::TextView& box) override;
    void actionSheetClickedButtonAtIndex(ui::ActionSheet& sheet, int index) override;
    void imagePickerController_didFinishPickingMediaWithInfo(services::ImagePickerController& picker, const services::PickedMedia& media) override;
    void imagePickerControllerDidCancel(services::ImagePickerController& picker) override;
    int64_t numberOfPhotos() override;
    std::shared_ptr<ui::Image> imageAtIndex(int64_t index) override;
    void photoDidClicked_photoIndex_fakeImgView(PlexoPhotoScrollViewController& gallery, int32_t index,
        const std::shared_ptr<ui::ImageView>& fakeImgView) override;
    void changeViewFrameAction(bool fullScreen) override;
    void showBusy(bool shown) override;
    void showNotice(const std::string& text) override;
    void submitted() override;

private:
    std::shared_ptr<EnrollFormView> self();
    std::shared_ptr<ParentController> page() const { return m_page.lock(); }
    void rebuild();
    void buildField(const EnrollEntity& field, const EnrollLayout::Field& layout, FieldControls& controls);
    void addLine(ui::Rect frame, double grey);
    // Finds the controls of a field by the control itself.
    const FieldControls* owner(const ui::View& control) const;
    std::vector<std::shared_ptr<EnrollEntity>> fields() const;

    // Text editing: the page moves up over the keyboard and back.
    void beganEditing(ui::View& editor, bool textBox);
    void endedEditing(ui::View& editor, const std::string& text);
    void choiceTapped(const EnrollEntity& field, size_t fieldIndex, size_t choice);
    void tileTapped(size_t fieldIndex, size_t tile);
    void tileDeleted(size_t fieldIndex, size_t tile);
    void showTiles();
    void offerSources(bool video);
    void openPicker(services::ImagePickerController::SourceType source);
    void videoPicked(const std::filesystem::path& file);
    void showPicture(const std::shared_ptr<ImageDeleteView>& tile, size_t index);
    void playVideo(const std::shared_ptr<ImageDeleteView>& tile);
    void stopVideo();
    void submitTapped();
    void addAnotherTapped();

    std::weak_ptr<ParentController> m_page;
    std::string m_topicId;
    std::function<void()> m_pageChanged;
    std::shared_ptr<SpecialType> m_block;
    bool m_hasSign { false };
    EnrollValues m_values;
    std::shared_ptr<EnrollSubmitter> m_submitter;

    std::vector<FieldControls> m_controls;
    std::shared_ptr<ui::Button> m_submitButton;
    std::shared_ptr<ui::Button> m_addAnotherButton;

    // The editor for which the page moved up, and how far.
    std::weak_ptr<ui::View> m_liftedFor;
    double m_lift { 0 };

    // Where a picked item goes: a picture list, or the video.
    bool m_pickingVideo { false };
    std::shared_ptr<ui::ActionSheet> m_sheet;
    std::vector<std::string> m_sheetTitles;
    std::shared_ptr<services::ImagePickerController> m_picker;
    // The video's picture at its start, and the opened video while it is read.
    std::shared_ptr<ui::Image> m_videoFrame;
    std::shared_ptr<services::MediaSource> m_videoSource;

    std::weak_ptr<ui::ImageView> m_galleryFrom;
    std::shared_ptr<MPMediaPlayerView> m_player;
    std::weak_ptr<ui::View> m_playerTile;
    std::shared_ptr<CommonActivityView> m_busy;
};
