#pragma once

#include "Community/PostItemListViewController.h"
#include "Community/PostSelectImageView.h"
#include "Community/PostTieDelegate.h"
#include "Community/PostTieLayout.h"
#include "Community/PostTieSender.h"
#include "Shell/Base/ParentController.h"
#include "Views/PlexoPhotoBrowserDataSource.h"
#include "Views/PlexoPhotoScrollViewController.h"
#include "Views/SelectImageDelegate.h"
#include "platform/base/RunLoop.h"
#include "platform/services/ImagePickerController.h"
#include "platform/ui/ActionSheet.h"
#include "platform/ui/ScrollViewDelegate.h"
#include "platform/ui/TextView.h"

#include <memory>
#include <string>
#include <vector>

class AskCatsEntity;
class BadgeView;
class ImageEntity;
class LoginUnit;
class PostbarDraftEntity;

namespace ui {
class Button;
class Label;
class ScrollView;
class View;
}

namespace testsupport {
class PostTieViewControllerTestApi;
}

// The question composer, presented modally by a question channel's "我来提问": a subject, a
// description, a category of the channel and up to three photos from the camera or the album.
// "发送" checks the texts, uploads the photos one at a time and posts the question; "取消" with
// something typed or attached offers to keep it as the user's one draft, which the next composer
// restores. What it shows is decided by PostTieLayout, the send chain by PostTieSender and the
// draft by PostTieDraft; this screen only applies them. A sent question is reported to the opener
// when it is a PostTieDelegate.
class PostTieViewController : public ParentController,
                              public ui::TextViewDelegate,
                              public ui::ScrollViewDelegate,
                              public ui::ActionSheetDelegate,
                              public services::ImagePickerControllerDelegate,
                              public PostItemSelectDelegate,
                              public PostSelectImageDelegate,
                              public SelectImageDelegate,
                              public PlexoPhotoBrowserDataSource,
                              public PlexoPhotoScrollViewControllerDelegate,
                              public PostTieSenderScreen {
public:
    static constexpr const char* kRulesPath = "/qo/2023.html";
    static constexpr const char* kTooManyPhotos = "最多选择3张照片";
    static constexpr const char* kNoNetwork = "网络连接失败，请检查网络";
    static constexpr int kCameraTag = 103000;
    static constexpr int kAlbumTag = 103001;

    PostTieViewController();
    ~PostTieViewController() override;

    // Set by the opener.
    int postType = 0; // 0: a question
    std::string currentCid; // the channel whose categories are offered
    std::weak_ptr<ui::ViewController> delegate; // told of a sent question when it is a PostTieDelegate

    // The three layouts (PostTieLayout::Position).
    void setContentShowPosition(int position);
    void postAction();
    void cancelAction();
    // 0 "保存草稿", 1 "不保存".
    void cancelActionSheetClick(int choice);
    void cameraAction();
    void albumAction();
    void ruleAction();

    // Categories.
    void topicButtonClicked();
    void threadButtonClicked() { topicButtonClicked(); }
    void threadCloseButtonClicked();
    void topicSelectAction(const std::shared_ptr<AskCatsEntity>& category) override;
    void showSelectThreadAction();

    // Photos.
    void showSelectImageAction(bool keepOffset);
    void showAttachBadgeAction();
    void deleteAction(int index) override;
    void browseAction(int index) override;
    void multipleSelectAction(const std::vector<std::shared_ptr<ImageEntity>>& chosen) override;
    void imagePickerController_didFinishPickingMediaWithInfo(services::ImagePickerController& picker, const services::PickedMedia& media) override;
    void imagePickerControllerDidCancel(services::ImagePickerController& picker) override;

    // The gallery.
    int64_t numberOfPhotos() override;
    void imageAtIndex_photoView(int64_t index, PlexoPhotoView& page) override;
    void photoDidClicked_photoIndex_fakeImgView(PlexoPhotoScrollViewController& gallery, int32_t index,
        const std::shared_ptr<ui::ImageView>& fakeImgView) override;

    // Text views and the content area.
    void textViewDidBeginEditing(ui::TextView& textView) override;
    void textViewDidChange(ui::TextView& textView) override;
    void textViewDidChangeSelection(ui::TextView& textView) override;
    void scrollViewWillBeginDragging(ui::ScrollView& scrollView) override;
    void actionSheetClickedButtonAtIndex(ui::ActionSheet& sheet, int index) override;

    // The send chain.
    void senderShowNotice(const std::string& text) override;
    void senderEnded() override;
    void senderPosted() override;

    void viewWillAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;

    // The tiles of the picture strip, in their order.
    std::vector<std::shared_ptr<PostSelectImageView>> tiles() const;

protected:
    void viewDidLoad() override;

private:
    friend class testsupport::PostTieViewControllerTestApi;

    std::shared_ptr<PostTieViewController> self();
    bool isQuestion() const;
    void buildContent(double width);
    void buildCategoryRow(double width);
    void buildToolBar(double width);
    void buildPicturePanel(double width);
    void restoreDraft();
    void subjectRefresh();
    void caretFollow();
    void resignEditing();
    void giveKeyboard();
    void updateContentHeight();
    void showNotice(const std::string& text);
    void closeComposer();
    void removeRestoredDraft();
    // The camera's photo, saved to the album: attached under its library name.
    void attachCameraPhoto(const std::shared_ptr<ui::Image>& picture, const std::string& assetUrl);

    // State.
    std::shared_ptr<LoginUnit> loginunit;
    int editePosition = 0; // the text view that has or regains the keyboard: 0 subject, 1 description, -1 none
    double keyboardHeight = 0;
    std::vector<std::shared_ptr<ImageEntity>> selectImageArray;
    std::shared_ptr<AskCatsEntity> selectThread;
    std::shared_ptr<PostbarDraftEntity> drafEntity;

    // Views.
    std::shared_ptr<ui::ScrollView> contentScrollView;
    std::shared_ptr<ui::TextView> subjectTextView; // a question only
    std::shared_ptr<ui::Label> subjectTipsLabel;
    std::shared_ptr<ui::View> subjectLineView;
    std::shared_ptr<ui::Label> subjectCountLabel;
    std::shared_ptr<ui::TextView> contentTextView;
    std::shared_ptr<ui::Label> contentTipsLabel;
    std::shared_ptr<ui::Button> topicButton;
    std::shared_ptr<ui::Button> threadButton;
    std::shared_ptr<ui::Button> ruleButton;
    std::shared_ptr<ui::Button> postButton;
    std::shared_ptr<ui::Button> cancelButton;
    std::shared_ptr<ui::View> toolsView;
    std::shared_ptr<ui::Button> cameraButton;
    std::shared_ptr<ui::Button> albumButton;
    std::shared_ptr<ui::View> attachView;
    std::shared_ptr<ui::ScrollView> attachScrollView;
    std::shared_ptr<ui::Label> attachTipsLabel;
    std::shared_ptr<BadgeView> attachBadgeView;
    std::shared_ptr<PostSelectImageView> selectShowView;
    // The choice sheet of a cancel with something to keep, while it shows.
    std::shared_ptr<ui::ActionSheet> cancelSheet;

    PostTieLayout::Kind m_kind;
    double m_categoryTop = 0;
    std::shared_ptr<PostTieSender> m_sender;
    base::Timer m_caretTimer;
};
