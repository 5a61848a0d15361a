/*
 * Opens one composer's members to a test through a reference that does not keep the composer
 * alive. The accessors fall into two groups: the first return writable references, so a test can
 * put its own values in place before it drives the composer; the others return const references to
 * the pointers of views, which can be used but not replaced. Nothing is copied, so each call shows
 * the composer's present state.
 */
#pragma once

#include "Community/PostTieViewController.h"

#include <memory>
#include <vector>

namespace testsupport {

// The composer's views and state that only tests reach: its text views, buttons, picture panel
// and what it holds of the question being written.
//
//     testsupport::PostTieViewControllerTestApi inside(*composer);
//     inside.subjectTextView()->setText("路灯");
class PostTieViewControllerTestApi {
public:
    explicit PostTieViewControllerTestApi(PostTieViewController& composer)
        : m_composer(composer)
    {
    }

    // Assigning to the result replaces the composer's own pointer, and the composer gives up its
    // share of the old object.
    std::shared_ptr<LoginUnit>& loginunit() const { return m_composer.loginunit; }
    // Writable through a const method because the constness stops at the reference member;
    // editePosition() = 1 sets the composer's number without running any of its code.
    int& editePosition() const { return m_composer.editePosition; }
    double& keyboardHeight() const { return m_composer.keyboardHeight; }
    std::vector<std::shared_ptr<ImageEntity>>& selectImageArray() const { return m_composer.selectImageArray; }
    std::shared_ptr<AskCatsEntity>& selectThread() const { return m_composer.selectThread; }
    std::shared_ptr<PostbarDraftEntity>& drafEntity() const { return m_composer.drafEntity; }

    const std::shared_ptr<ui::ScrollView>& contentScrollView() const { return m_composer.contentScrollView; }
    // A setText on the result goes to the composer's live text view; the const only keeps the
    // pointer itself from being swapped.
    const std::shared_ptr<ui::TextView>& subjectTextView() const { return m_composer.subjectTextView; }
    const std::shared_ptr<ui::Label>& subjectTipsLabel() const { return m_composer.subjectTipsLabel; }
    const std::shared_ptr<ui::View>& subjectLineView() const { return m_composer.subjectLineView; }
    const std::shared_ptr<ui::Label>& subjectCountLabel() const { return m_composer.subjectCountLabel; }
    const std::shared_ptr<ui::TextView>& contentTextView() const { return m_composer.contentTextView; }
    const std::shared_ptr<ui::Label>& contentTipsLabel() const { return m_composer.contentTipsLabel; }
    const std::shared_ptr<ui::Button>& topicButton() const { return m_composer.topicButton; }
    const std::shared_ptr<ui::Button>& threadButton() const { return m_composer.threadButton; }
    const std::shared_ptr<ui::Button>& ruleButton() const { return m_composer.ruleButton; }
    const std::shared_ptr<ui::Button>& postButton() const { return m_composer.postButton; }
    const std::shared_ptr<ui::Button>& cancelButton() const { return m_composer.cancelButton; }
    const std::shared_ptr<ui::View>& toolsView() const { return m_composer.toolsView; }
    const std::shared_ptr<ui::Button>& cameraButton() const { return m_composer.cameraButton; }
    const std::shared_ptr<ui::Button>& albumButton() const { return m_composer.albumButton; }
    const std::shared_ptr<ui::View>& attachView() const { return m_composer.attachView; }
    const std::shared_ptr<ui::ScrollView>& attachScrollView() const { return m_composer.attachScrollView; }
    const std::shared_ptr<ui::Label>& attachTipsLabel() const { return m_composer.attachTipsLabel; }
    const std::shared_ptr<BadgeView>& attachBadgeView() const { return m_composer.attachBadgeView; }
    const std::shared_ptr<ui::ActionSheet>& cancelSheet() const { return m_composer.cancelSheet; }

private:
    PostTieViewController& m_composer;
};

}
