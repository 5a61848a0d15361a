/*
 * Runs the screen on which a post is written: it builds the views, lays them out for three states,
 * keeps the attached photos and hands a send to PostTieSender. PostTieLayout decides the numbers
 * and texts, and PostTieDraft stores what is left unsent. Two shared values tie the paths
 * together. `editePosition` (0 subject, 1 description, -1 neither) says which text gets the
 * keyboard when the screen appears, and `selectImageArray` feeds the strip, the badge, the
 * gallery, the draft and the send. After a change to the array showSelectImageAction must run,
 * since the tiles carry indices into it.
 */
#include "Community/PostTieViewController.h"

#include "Community/ComposerTitleBar.h"
#include "Community/PostTieDraft.h"
#include "Model/DB/DataBaseOperations.h"
#include "Model/Entity/AskCatsEntity.h"
#include "Model/Entity/ImageEntity.h"
#include "Model/Entity/LoginUnit.h"
#include "Model/Entity/PostbarDraftEntity.h"
#include "Model/Request/ApiConfig.h"
#include "Model/Util/ImageCompress.h"
#include "Model/Util/ImageExtend.h"
#include "Model/Util/TextBounds.h"
#include "Shell/Base/AccountService.h"
#include "Shell/Base/AppRouter.h"
#include "Views/BadgeView.h"
#include "Views/CameraEngine.h"
#include "Views/CommonActivityView.h"
#include "Views/MultipleSelectImageController.h"
#include "Views/PlexoPhotoView.h"
#include "platform/base/Date.h"
#include "platform/base/NotificationCenter.h"
#include "platform/gfx/Image.h"
#include "platform/gfx/TextMeasurer.h"
#include "platform/net/Reachability.h"
#include "platform/services/PhotoAlbum.h"
#include "platform/ui/Application.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Keyboard.h"
#include "platform/ui/Label.h"
#include "platform/ui/Notice.h"
#include "platform/ui/Screen.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/Window.h"

#include <algorithm>

namespace {

constexpr double kCategoryRowHeight = 28;
constexpr double kPreviewDuration = 0.3;
constexpr double kPreviewCloseDuration = 0.5;
constexpr double kCaretFollowDelay = 0.2;
constexpr double kStripHeight = 130;

const ui::Color kBarText = ui::Color::fromRGB255(82, 82, 82);
const ui::Color kPlaceholderText = ui::Color::fromRGB255(160, 160, 160);

ui::Size screenSize() { return ui::Screen::main().bounds().size; }

std::shared_ptr<ui::Label> placeholder(ui::Rect frame, const char* text, ui::Font font)
{
    auto label = std::make_shared<ui::Label>(frame);
    label->setText(text);
    label->setFont(std::move(font));
    label->setTextColor(kPlaceholderText);
    // The label lies over the text view, so it must let taps through to it.
    label->setUserInteractionEnabled(false);
    return label;
}

// The rounded light button of the category row: the category button and the chip.
std::shared_ptr<ui::Button> categoryButton(ui::Rect frame)
{
    auto button = std::make_shared<ui::Button>(frame);
    button->setBackgroundImage(ImageExtend::imageWithColor_size(ui::Color::fromRGB255(250, 250, 250), frame.size));
    button->setBackgroundImage(ImageExtend::imageWithColor_size(ui::Color::fromRGB255(235, 235, 235), frame.size), ui::ControlStateHighlighted);
    button->layer().setCornerRadius(13);
    button->layer().setBorderWidth(0.5);
    button->layer().setBorderColor(ui::Color::fromRGB255(221, 221, 221));
    button->setClipsToBounds(true);
    button->setImage(ui::Image::named("postbar_jointopic_n"));
    button->setFont(ui::Font::systemFont(13));
    button->setTitleColor(ui::Color::fromRGB255(75, 75, 75));
    return button;
}

template <typename Action>
void onTap(const std::shared_ptr<ui::Button>& button, const std::shared_ptr<PostTieViewController>& composer, Action action)
{
    // The button is owned by the composer, directly or through its views, so a strong pointer here
    // would keep the composer alive in a circle. The lock holds it for the length of the action,
    // which may close it.
    std::weak_ptr<PostTieViewController> weak = composer;
    button->addTarget(composer.get(), ui::ControlEvent::TouchUpInside, [weak, action] {
        if (auto shown = weak.lock())
            action(*shown);
    });
}

std::shared_ptr<ui::Window> topWindow()
{
    const auto& windows = ui::Application::shared().windows();
    return windows.empty() ? nullptr : windows.back();
}

}

PostTieViewController::PostTieViewController() = default;
PostTieViewController::~PostTieViewController() = default;

// Needs a composer already held by a shared_ptr, so it cannot be called from the constructor;
// building the views therefore waits for viewDidLoad.
std::shared_ptr<PostTieViewController> PostTieViewController::self()
{
    return std::static_pointer_cast<PostTieViewController>(shared_from_this());
}

bool PostTieViewController::isQuestion() const
{
    return m_kind.isQuestion;
}

void PostTieViewController::viewDidLoad()
{
    ParentController::viewDidLoad();
    loginunit = AccountService::shared().loggedInUser();
    // Set before anything is built, since isQuestion() reads it and decides whether the subject,
    // the category row and their labels exist at all.
    m_kind = PostTieLayout::kind(postType);
    // Kind 0 starts in the subject; kinds above 0 have no subject view and start in the
    // description.
    editePosition = postType > 0 ? 1 : 0;
    const ui::Size screen = screenSize();
    view()->setBackgroundColor(ComposerTitleBar::background());

    buildContent(screen.width);
    if (isQuestion())
        buildCategoryRow(screen.width);
    buildToolBar(screen.width);
    buildPicturePanel(screen.width);

    std::string name = loginunit ? loginunit->nickname : std::string();
    if (name.empty() && loginunit)
        name = loginunit->phone;
    auto bar = ComposerTitleBar::make(screen.width, name, ui::Font::boldSystemFont(20), kBarText);
    cancelButton = bar.cancelButton;
    onTap(cancelButton, self(), [](PostTieViewController& composer) { composer.cancelAction(); });
    postButton = ComposerTitleBar::barButton(screen.width - 52, m_kind.sendTitle);
    onTap(postButton, self(), [](PostTieViewController& composer) { composer.postAction(); });
    bar.view->addSubview(postButton);
    view()->addSubview(bar.view);

    m_sender = std::make_shared<PostTieSender>(std::static_pointer_cast<PostTieSenderScreen>(self()));
    // The views were built with zero heights or at y 0, and this first layout places them. It
    // needs the content, tool bar and panel to exist, and it must run before restoreDraft, which
    // places the category chip at m_categoryTop.
    setContentShowPosition(PostTieLayout::Plain);
    restoreDraft();
}

// Builds the scroll area from the top down. The description gets height 0 here and its real height
// from updateContentHeight. For a question it starts at 45, under the line at 42.5, with its
// placeholder at 54; for other kinds it starts at 0 with the placeholder at 9.
void PostTieViewController::buildContent(double width)
{
    contentScrollView = std::make_shared<ui::ScrollView>(ui::Rect { 0, ComposerTitleBar::kHeight, width, 0 });
    contentScrollView->setDelegate(std::static_pointer_cast<ui::ScrollViewDelegate>(self()));
    view()->addSubview(contentScrollView);
    const auto textDelegate = std::static_pointer_cast<ui::TextViewDelegate>(self());
    double contentTop = 0;
    double placeholderTop = 9;
    if (isQuestion()) {
        subjectTextView = std::make_shared<ui::TextView>(ui::Rect { 10, 0, width - 20, 63 });
        subjectTextView->setFont(ui::Font::boldSystemFont(20));
        subjectTextView->setTextColor(ui::Color::fromRGB255(48, 48, 48));
        subjectTextView->setBackgroundColor(ui::Color::clearColor());
        subjectTextView->setDelegate(textDelegate);
        contentScrollView->addSubview(subjectTextView);
        subjectTipsLabel = placeholder({ 15, 8, width - 30, 24 }, "问题", ui::Font::boldSystemFont(20));
        contentScrollView->addSubview(subjectTipsLabel);
        const auto lines = PostTieLayout::subjectLines(0);
        subjectLineView = std::make_shared<ui::View>(ui::Rect { 14, lines.lineY, width - 28, 0.5 });
        subjectLineView->setBackgroundColor(ui::Color::fromRGB255(194, 194, 194));
        contentScrollView->addSubview(subjectLineView);
        contentTop = lines.contentY;
        placeholderTop = lines.placeholderY;
    }
    contentTextView = std::make_shared<ui::TextView>(ui::Rect { 10, contentTop, width - 20, 0 });
    contentTextView->setFont(ui::Font::systemFont(17));
    contentTextView->setTextColor(ui::Color::blackColor());
    contentTextView->setBackgroundColor(ui::Color::clearColor());
    contentTextView->setDelegate(textDelegate);
    contentScrollView->addSubview(contentTextView);
    contentTipsLabel = placeholder({ 15, placeholderTop, width - 30, 20 }, m_kind.placeholder, ui::Font::systemFont(17));
    contentScrollView->addSubview(contentTipsLabel);
}

// The row lies on the screen's view, not in the scroll area, so it stays put while the text
// scrolls. Its y values hold until the first layout. The chip is not built here:
// showSelectThreadAction makes it once a category is chosen.
void PostTieViewController::buildCategoryRow(double width)
{
    topicButton = categoryButton({ 16, 0, 95, kCategoryRowHeight });
    topicButton->setTitle("问题类型");
    topicButton->setImageEdgeInsets({ 0, 8, 0, 53 });
    topicButton->setTitleEdgeInsets({ 0, 8, 0, 3 });
    onTap(topicButton, self(), [](PostTieViewController& composer) { composer.topicButtonClicked(); });
    view()->addSubview(topicButton);

    subjectCountLabel = std::make_shared<ui::Label>(ui::Rect { 120, 0, width - 115 - 120, kCategoryRowHeight });
    subjectCountLabel->setFont(ui::Font::systemFont(13));
    subjectCountLabel->setTextAlignment(ui::TextAlignment::Right);
    view()->addSubview(subjectCountLabel);

    ruleButton = std::make_shared<ui::Button>(ui::Rect { width - 80, 0, 70, 30 });
    ruleButton->setTitle("提问规则");
    ruleButton->setFont(ui::Font::systemFont(15));
    ruleButton->setTitleColor(ui::Color::fromRGB255(212, 44, 44));
    ruleButton->setBackgroundImage(ImageExtend::imageWithColor_size(ui::Color::fromRGB255(220, 220, 220), { 70, 30 }), ui::ControlStateHighlighted);
    onTap(ruleButton, self(), [](PostTieViewController& composer) { composer.ruleAction(); });
    view()->addSubview(ruleButton);
}

void PostTieViewController::buildToolBar(double width)
{
    toolsView = std::make_shared<ui::View>(ui::Rect { 0, 0, width, PostTieLayout::kToolBarHeight });
    toolsView->setBackgroundColor(ui::Color::fromRGB255(249, 249, 249));
    for (double y : { 0.0, PostTieLayout::kToolBarHeight - 0.5 }) {
        auto line = std::make_shared<ui::View>(ui::Rect { 0, y, width, 0.5 });
        line->setBackgroundColor(ui::Color::fromRGB255(187, 187, 187));
        toolsView->addSubview(line);
    }
    cameraButton = std::make_shared<ui::Button>(ui::Rect { 10, 1, 44, 44 });
    cameraButton->setTag(kCameraTag);
    cameraButton->setImage(ui::Image::named("postbar_tools2"));
    onTap(cameraButton, self(), [](PostTieViewController& composer) { composer.cameraAction(); });
    toolsView->addSubview(cameraButton);
    albumButton = std::make_shared<ui::Button>(ui::Rect { 74, 1, 44, 44 });
    albumButton->setTag(kAlbumTag);
    albumButton->setImage(ui::Image::named("postbar_tools3"));
    onTap(albumButton, self(), [](PostTieViewController& composer) { composer.albumAction(); });
    toolsView->addSubview(albumButton);
    view()->addSubview(toolsView);
}

void PostTieViewController::buildPicturePanel(double width)
{
    attachView = std::make_shared<ui::View>(ui::Rect { 0, screenSize().height, width, PostTieLayout::kPanelHeight });
    attachView->setBackgroundColor(ui::Color::clearColor());
    attachScrollView = std::make_shared<ui::ScrollView>(ui::Rect { 0, 0, width, kStripHeight });
    attachScrollView->setBackgroundColor(ui::Color::clearColor());
    attachView->addSubview(attachScrollView);
    attachTipsLabel = std::make_shared<ui::Label>(ui::Rect { 15, 135, width - 30, 15 });
    attachTipsLabel->setFont(ui::Font::systemFont(13));
    attachTipsLabel->setTextAlignment(ui::TextAlignment::Center);
    attachTipsLabel->setTextColor(ui::Color::fromRGB255(122, 124, 128));
    attachView->addSubview(attachTipsLabel);
    view()->addSubview(attachView);
}

// Fills the composer from the stored draft. With none, the first category of currentCid is
// preselected instead, so a draft saved without a category comes back without one.
void PostTieViewController::restoreDraft()
{
    auto restored = PostTieDraft::restore();
    if (!restored.draft) {
        auto categories = DataBaseOperations::shareInst().getAskCatsInfoAction(currentCid);
        if (!categories.empty()) {
            selectThread = categories.front();
            showSelectThreadAction();
        }
        return;
    }
    // Kept as the mark that this composer was filled from a stored draft; removeRestoredDraft
    // deletes the stored one only while this is set.
    drafEntity = restored.draft;
    if (!drafEntity->title.empty() && subjectTextView) {
        subjectTextView->setText(TextBounds::shown(drafEntity->title, TextBounds::kDraftTitleCharacters));
        // The text is set in code, so the placeholder, the subject's lines and the counter are
        // brought up to date here as textViewDidChange does for typing.
        subjectTipsLabel->setHidden(true);
        subjectRefresh();
        editePosition = 1;
    }
    if (!drafEntity->content.empty()) {
        contentTextView->setText(TextBounds::shown(drafEntity->content, TextBounds::kDraftContentCharacters));
        contentTipsLabel->setHidden(true);
        std::weak_ptr<PostTieViewController> weak = self();
        // The caret is followed 0.2 seconds later, once the screen has had a chance to lay out.
        // The timer holds the composer weakly, so closing in the meantime leaves nothing to
        // scroll.
        m_caretTimer.start(base::RunLoop::main(), kCaretFollowDelay, false, [weak] {
            if (auto composer = weak.lock())
                composer->caretFollow();
        });
    }
    if (restored.category) {
        selectThread = restored.category;
        showSelectThreadAction();
    }
    if (!restored.photos.empty()) {
        selectImageArray = std::move(restored.photos);
        showSelectImageAction(false);
    }
}

void PostTieViewController::viewWillAppear(bool animated)
{
    ParentController::viewWillAppear(animated);
    if (statusView) {
        statusView->setHidden(false);
        view()->bringSubviewToFront(statusView.get());
    }
    auto& center = base::NotificationCenter::defaultCenter();
    std::weak_ptr<PostTieViewController> weak = self();
    center.addObserver(shared_from_this(), ui::KeyboardWillShowNotification, nullptr, [weak](const base::Notification& note) {
        if (auto composer = weak.lock()) {
            composer->keyboardHeight = ui::Keyboard::endFrame(note).height();
            composer->setContentShowPosition(PostTieLayout::KeyboardUp);
        }
    });
    // Hiding the keyboard changes nothing: the step that took it has laid the screen out.
    center.addObserver(shared_from_this(), ui::KeyboardWillHideNotification, nullptr, [](const base::Notification&) { });
    // Comes after the observers are in place, so the keyboard this raises is heard and the layout
    // moves up with it.
    giveKeyboard();
}

void PostTieViewController::viewWillDisappear(bool animated)
{
    // Stops listening before the keyboard is let go and the plain layout is set, so a keyboard
    // raised on a covering screen does not move this one.
    base::NotificationCenter::defaultCenter().removeObserver(this, ui::KeyboardWillShowNotification);
    resignEditing();
    setContentShowPosition(PostTieLayout::Plain);
    ParentController::viewWillDisappear(animated);
}

// At -1 neither view takes the keyboard. Attaching a photo and opening a preview set that value,
// so coming back from the picker or the gallery does not raise the keyboard over the picture
// panel.
void PostTieViewController::giveKeyboard()
{
    if (editePosition == 0 && subjectTextView)
        subjectTextView->becomeFirstResponder();
    else if (editePosition == 1)
        contentTextView->becomeFirstResponder();
}

// Chooses the view by editePosition, so a caller that sets it to -1 must do so after this call.
void PostTieViewController::resignEditing()
{
    if (editePosition == 0 && subjectTextView)
        subjectTextView->resignFirstResponder();
    else if (editePosition == 1 && contentTextView)
        contentTextView->resignFirstResponder();
}

// Applies one of the three layouts of PostTieLayout to the views that move. The scroll area, tool
// bar and panel are built in one go by viewDidLoad, so a single check covers a call that arrives
// before they exist.
void PostTieViewController::setContentShowPosition(int position)
{
    if (!contentScrollView)
        return;
    if (position == PostTieLayout::PicturePanel)
        resignEditing();
    const ui::Size screen = screenSize();
    const auto frames = PostTieLayout::frames(PostTieLayout::Position(position), screen.height, keyboardHeight, isQuestion());
    contentScrollView->setFrame({ 0, ComposerTitleBar::kHeight, screen.width, frames.contentHeight });
    toolsView->setFrame({ 0, frames.toolBarTop, screen.width, PostTieLayout::kToolBarHeight });
    m_categoryTop = frames.categoryTop;
    if (topicButton) {
        topicButton->setFrame({ 16, m_categoryTop, 95, kCategoryRowHeight });
        subjectCountLabel->setFrame({ 120, m_categoryTop, screen.width - 115 - 120, kCategoryRowHeight });
        ruleButton->setFrame({ screen.width - 80, m_categoryTop - 1, 70, 30 });
    }
    if (threadButton) {
        ui::Rect chip = threadButton->frame();
        chip.origin.y = m_categoryTop;
        threadButton->setFrame(chip);
    }
    // With the keyboard up the frames carry no place for the panel, so it stays where the last
    // layout put it.
    if (frames.panelTop)
        attachView->setFrame({ 0, *frames.panelTop, screen.width, PostTieLayout::kPanelHeight });
    // Below the screen the picture panel is out of sight, and hidden so that nothing reaches it.
    attachView->setHidden(attachView->frame().minY() >= screen.height);
    updateContentHeight();
}

// The description grows with its text but fills the area at least to the bottom, so a tap on empty
// space there still reaches it. With an area of 294 and a top at 45 the least height is 249, and
// the content size is then 45 + 249 + 3 = 297, 3 more than the area.
void PostTieViewController::updateContentHeight()
{
    ui::Rect description = contentTextView->frame();
    const double fitted = contentTextView->sizeThatFits({ description.width(), 0 }).height;
    description.size.height = std::max(fitted, contentScrollView->frame().height() - description.minY());
    contentTextView->setFrame(description);
    contentScrollView->setContentSize({ screenSize().width, description.minY() + description.height() + 3 });
}

void PostTieViewController::subjectRefresh()
{
    // The line view and the counter are built only when the subject is, so this one check covers
    // them.
    if (!subjectTextView)
        return;
    const std::string& subject = subjectTextView->text();
    const double width = screenSize().width;
    // Only whether it takes one line or more matters.
    const double height = ui::TextMeasurer::current().sizeOfShownText(subject, ui::Font::boldSystemFont(20), width - PostTieLayout::kSubjectWidthInset, 2).height;
    // The line, the description and its placeholder move by 21 points together when the subject
    // takes a second line: the description goes from 45 to 66, and back to 45 when the text
    // shrinks.
    const auto lines = PostTieLayout::subjectLines(height);
    subjectLineView->setFrame({ 14, lines.lineY, width - 28, 0.5 });
    ui::Rect description = contentTextView->frame();
    description.origin.y = lines.contentY;
    contentTextView->setFrame(description);
    ui::Rect tips = contentTipsLabel->frame();
    tips.origin.y = lines.placeholderY;
    contentTipsLabel->setFrame(tips);
    contentScrollView->setContentSize({ width, description.minY() + description.height() + 3 });
    const auto counter = PostTieLayout::counter(subject);
    subjectCountLabel->setText(counter.text);
    subjectCountLabel->setTextColor(counter.color);
}

void PostTieViewController::caretFollow()
{
    ui::Rect description = contentTextView->frame();
    const double fitted = contentTextView->sizeThatFits({ description.width(), 0 }).height;
    // Grows the description here and does not shrink it; shrinking waits for the next layout,
    // where updateContentHeight measures afresh. Without the growth the content size would end
    // above a caret on a newly added line.
    if (fitted > description.height()) {
        description.size.height = fitted;
        contentTextView->setFrame(description);
        contentScrollView->setContentSize({ screenSize().width, description.minY() + description.height() + 3 });
    }
    const ui::TextRange selection = contentTextView->selectedRange();
    const double caretY = selection.length == 0 ? contentTextView->caretRect().minY()
                                                : contentTextView->rectForCharacterAtIndex(selection.location).minY();
    // Caret positions are measured inside the description, so its top is added to get content
    // coordinates. With an area of 294, a description of height 290 at y 45 and a caret at 260,
    // the line is 305 and visible is 290; 305 exceeds 290 - 30, so the offset becomes 305 + 30 -
    // 290 = 45.
    const double visible = std::min(contentScrollView->frame().height(), description.height());
    const auto offset = PostTieLayout::caretOffset(editePosition, contentTextView->text().empty(), visible,
        caretY + description.minY(), contentScrollView->contentOffset().y);
    if (offset)
        contentScrollView->setContentOffset({ 0, *offset });
}

void PostTieViewController::textViewDidBeginEditing(ui::TextView& textView)
{
    if (&textView == subjectTextView.get()) {
        editePosition = 0;
        return;
    }
    editePosition = 1;
    std::weak_ptr<PostTieViewController> weak = self();
    // The follow waits 0.2 seconds, so that it measures an area the keyboard's layout may have
    // shortened.
    m_caretTimer.start(base::RunLoop::main(), kCaretFollowDelay, false, [weak] {
        if (auto composer = weak.lock())
            composer->caretFollow();
    });
}

void PostTieViewController::textViewDidChange(ui::TextView& textView)
{
    if (&textView == subjectTextView.get()) {
        subjectTipsLabel->setHidden(!textView.text().empty());
        subjectRefresh();
    } else {
        // Typing in the description needs nothing more here: height and scrolling are handled by
        // caretFollow, called when the selection changes.
        contentTipsLabel->setHidden(!textView.text().empty());
    }
}

void PostTieViewController::textViewDidChangeSelection(ui::TextView& textView)
{
    if (&textView == contentTextView.get())
        caretFollow();
}

void PostTieViewController::scrollViewWillBeginDragging(ui::ScrollView& scrollView)
{
    if (&scrollView != contentScrollView.get())
        return;
    // Dragging the text puts the keyboard away. The order matters: resignEditing needs the old
    // editePosition, and -1 afterwards keeps the keyboard from returning on the next appearance.
    resignEditing();
    editePosition = -1;
    setContentShowPosition(PostTieLayout::Plain);
}

void PostTieViewController::showNotice(const std::string& text)
{
    if (auto window = topWindow())
        ui::Notice::showText(window, text, ui::Notice::defaultDelay);
}

// Checks the texts, then the network, and locks the send button once both pass, so a refused tap
// leaves the button usable. From there senderEnded is what unlocks it.
void PostTieViewController::postAction()
{
    const std::string subject = subjectTextView ? subjectTextView->text() : std::string();
    const auto check = PostTieLayout::checkSend(isQuestion(), subject, contentTextView->text());
    if (check != PostTieLayout::Check::Ok) {
        showNotice(PostTieLayout::noticeFor(check));
        // The missing text gets the keyboard; a subject that is too long gets the notice alone.
        // The subject case cannot arise without a subject view, because checkSend tests the
        // subject for questions only.
        if (check == PostTieLayout::Check::EmptySubject) {
            subjectTextView->becomeFirstResponder();
            contentScrollView->setContentOffset({ 0, 0 });
        } else if (check == PostTieLayout::Check::EmptyContent) {
            contentTextView->becomeFirstResponder();
        }
        return;
    }
    if (!net::Reachability::isReachable()) {
        showNotice(kNoNetwork);
        return;
    }
    postButton->setEnabled(false);
    resignEditing();
    setContentShowPosition(PostTieLayout::Plain);
    const ui::Size screen = screenSize();
    if (activeView)
        activeView->dismiss();
    // The overlay starts under the title bar, so it does not cover the cancel button during a
    // send.
    activeView = CommonActivityView::initWithFrame_message({ 0, ComposerTitleBar::kHeight, screen.width, screen.height - ComposerTitleBar::kHeight }, "提交中...");
    activeView->showForView(view());

    // The pictures are gathered into a separate list, so photos added or removed later do not
    // change a send under way.
    std::vector<std::shared_ptr<ui::Image>> photos;
    for (const auto& photo : selectImageArray)
        photos.push_back(photo->orinalImage);
    PostTieSender::Question question { isQuestion() ? subject : std::string(), contentTextView->text(), std::nullopt };
    if (selectThread)
        question.catid = selectThread->catid;
    m_sender->start(std::move(photos), std::move(question), loginunit ? loginunit->uid : 0, loginunit ? loginunit->auth : std::string());
}

void PostTieViewController::senderShowNotice(const std::string& text)
{
    showNotice(text);
}

// The sender calls this at the end of a send, good or bad, so it undoes both things postAction
// did: the overlay and the disabled button.
void PostTieViewController::senderEnded()
{
    if (activeView) {
        activeView->dismiss();
        activeView.reset();
    }
    postButton->setEnabled(true);
}

void PostTieViewController::senderPosted()
{
    // The draft goes before the composer closes, and the opener hears last. The delegate is held
    // weakly: an opener that is gone, or that is no PostTieDelegate, is passed over.
    removeRestoredDraft();
    closeComposer();
    if (auto opener = std::dynamic_pointer_cast<PostTieDelegate>(delegate.lock()))
        opener->postTieSuccessAction_integral(nullptr, 0);
}

void PostTieViewController::removeRestoredDraft()
{
    if (drafEntity) {
        PostTieDraft::remove();
        drafEntity.reset();
    }
}

void PostTieViewController::closeComposer()
{
    dismissViewControllerAnimated(true);
}

// Closes at once when there is nothing worth keeping, and asks otherwise. A chosen category alone
// does not count as content, and white space counts as blank. The sheet is held in cancelSheet so
// that its answer can be told apart from another sheet's.
void PostTieViewController::cancelAction()
{
    resignEditing();
    setContentShowPosition(PostTieLayout::Plain);
    editePosition = -1;
    const bool blankSubject = !subjectTextView || PostTieLayout::isBlank(subjectTextView->text());
    if (selectImageArray.empty() && blankSubject && PostTieLayout::isBlank(contentTextView->text())) {
        closeComposer();
        return;
    }
    cancelSheet = std::make_shared<ui::ActionSheet>("", std::static_pointer_cast<ui::ActionSheetDelegate>(self()), "取消", "不保存",
        std::vector<std::string> { "保存草稿" });
    cancelSheet->showInView(view());
}

void PostTieViewController::actionSheetClickedButtonAtIndex(ui::ActionSheet& sheet, int index)
{
    if (&sheet != cancelSheet.get())
        return;
    // The title is copied before the sheet is released. Going by title makes the choice
    // independent of the order of the buttons; "取消" matches neither and leaves the composer open.
    const std::string title = sheet.buttonTitleAtIndex(index);
    cancelSheet.reset();
    if (title == "保存草稿")
        cancelActionSheetClick(0);
    else if (title == "不保存")
        cancelActionSheetClick(1);
}

// Choice 0 saves the draft, anything else discards it. Discarding also deletes the stored draft
// this composer was filled from, so it does not come back next time.
void PostTieViewController::cancelActionSheetClick(int choice)
{
    if (choice == 0) {
        PostTieDraft::Contents contents;
        contents.title = subjectTextView ? subjectTextView->text() : std::string();
        contents.content = contentTextView->text();
        contents.category = selectThread;
        contents.photos = selectImageArray;
        // Saving replaces the restored draft; when it fails the restored draft stays.
        (void)PostTieDraft::save(contents);
        drafEntity.reset();
    } else {
        removeRestoredDraft();
    }
    closeComposer();
}

void PostTieViewController::cameraAction()
{
    if (selectImageArray.size() >= size_t(PostTieLayout::kPhotoLimit)) {
        showNotice(kTooManyPhotos);
        return;
    }
    // Without a camera a camera screen would offer nothing to take: the reader is told so and
    // stays on the composer.
    if (!services::ImagePickerController::isSourceTypeAvailable(services::ImagePickerController::SourceType::Camera)) {
        showNotice(CameraEngine::kNoCameraMessage);
        return;
    }
    auto camera = std::make_shared<services::ImagePickerController>();
    camera->setSourceType(services::ImagePickerController::SourceType::Camera);
    camera->setAllowsEditing(false);
    camera->setDelegate(std::static_pointer_cast<services::ImagePickerControllerDelegate>(self()));
    presentViewController(camera, true);
}

void PostTieViewController::imagePickerController_didFinishPickingMediaWithInfo(services::ImagePickerController& picker, const services::PickedMedia& media)
{
    resignEditing();
    // With -1 the composer does not raise the keyboard when it reappears, so the picture panel can
    // take its place.
    editePosition = -1;
    auto picture = ImageCompress::imageRedraw(media.originalImage);
    std::weak_ptr<PostTieViewController> weak = self();
    // The photo is attached from the album's reply, since its idName comes from the asset's URL
    // and later names the draft file. A save that fails, or a composer closed meanwhile, attaches
    // nothing. The camera is dismissed without waiting for that reply.
    services::PhotoAlbum::shared().saveImage(picture, [weak, picture](int error, const std::string& assetUrl) {
        auto composer = weak.lock();
        if (composer && error == 0)
            composer->attachCameraPhoto(picture, assetUrl);
    });
    picker.dismissViewControllerAnimated(true);
}

void PostTieViewController::imagePickerControllerDidCancel(services::ImagePickerController& picker)
{
    picker.dismissViewControllerAnimated(true);
}

void PostTieViewController::attachCameraPhoto(const std::shared_ptr<ui::Image>& picture, const std::string& assetUrl)
{
    // The limit is checked again, because the album replies later and the array may have filled up
    // by then.
    if (!picture || selectImageArray.size() >= size_t(PostTieLayout::kPhotoLimit))
        return;
    auto photo = std::make_shared<ImageEntity>();
    photo->orinalImage = picture;
    photo->thumImage = picture;
    photo->isChoose = true;
    photo->idName = ImageEntity::idNameFromAssetUrl(assetUrl);
    selectImageArray.push_back(std::move(photo));
    showSelectImageAction(false);
    setContentShowPosition(PostTieLayout::PicturePanel);
}

// With photos attached the button raises the strip. With none, browseAction(0) finds the index
// equal to the array's size, 0, and opens the picker.
void PostTieViewController::albumAction()
{
    if (!selectImageArray.empty()) {
        setContentShowPosition(PostTieLayout::PicturePanel);
        return;
    }
    browseAction(0);
}

void PostTieViewController::ruleAction()
{
    if (auto router = AppRouter::current())
        router->presentWebPage(*this, { .url = ApiConfig::server() + kRulesPath, .shareTitle = "", .shareIconUrl = "", .date = base::Date::now(),
            .func = "news", .urlType = 3 });
}

void PostTieViewController::topicButtonClicked()
{
    auto list = std::make_shared<PostItemListViewController>();
    list->currentCid = currentCid;
    list->delegate = std::static_pointer_cast<PostItemSelectDelegate>(self());
    presentViewController(list, true);
}

void PostTieViewController::topicSelectAction(const std::shared_ptr<AskCatsEntity>& category)
{
    selectThread = category;
    showSelectThreadAction();
}

// Shows the chosen category as a chip in place of the category button, which shares its x of 16.
// The chip is made on the first choice and reused after that, so its frame and backgrounds are set
// again on every call. A shortened name 50 points wide gives a chip of 50 + 24 + 10 + 28 = 112.
void PostTieViewController::showSelectThreadAction()
{
    if (!isQuestion() || !selectThread)
        return;
    const std::string shortName = PostTieLayout::chipName(selectThread->catname);
    const double width = PostTieLayout::chipWidth(ui::TextMeasurer::current().sizeOfText(shortName, ui::Font::systemFont(13), 200).width);
    if (!threadButton) {
        threadButton = categoryButton({ 16, m_categoryTop, width, kCategoryRowHeight });
        threadButton->setImageEdgeInsets({ 0, 0, 0, 26 });
        threadButton->setTitleEdgeInsets({ 0, 10, 0, 21 });
        onTap(threadButton, self(), [](PostTieViewController& composer) { composer.threadButtonClicked(); });
        auto close = std::make_shared<ui::Button>(ui::Rect { width - 28, 0, 28, 28 });
        close->setBackgroundImage(ImageExtend::imageWithColor_size(ui::Color::fromRGB255(250, 250, 250), { 28, 28 }));
        close->setBackgroundImage(ImageExtend::imageWithColor_size(ui::Color::fromRGB255(235, 235, 235), { 28, 28 }), ui::ControlStateHighlighted);
        close->setImage(ui::Image::named("postbar_jointopic_delete"));
        close->setTag(PostTieLayout::kChipCloseTag);
        onTap(close, self(), [](PostTieViewController& composer) { composer.threadCloseButtonClicked(); });
        threadButton->addSubview(close);
    }
    threadButton->setFrame({ 16, m_categoryTop, width, kCategoryRowHeight });
    // The chip's background is drawn at its width.
    threadButton->setBackgroundImage(ImageExtend::imageWithColor_size(ui::Color::fromRGB255(250, 250, 250), { width, kCategoryRowHeight }));
    threadButton->setBackgroundImage(ImageExtend::imageWithColor_size(ui::Color::fromRGB255(235, 235, 235), { width, kCategoryRowHeight }), ui::ControlStateHighlighted);
    if (auto close = threadButton->viewWithTag(PostTieLayout::kChipCloseTag))
        close->setFrame({ width - 28, 0, 28, 28 });
    threadButton->setTitle(selectThread->catname);
    if (!threadButton->superview())
        view()->addSubview(threadButton);
    topicButton->setHidden(true);
}

void PostTieViewController::threadCloseButtonClicked()
{
    // With the category gone, a send leaves out catid and a draft stores no category. The chip is
    // taken off the screen but kept for the next choice.
    selectThread.reset();
    if (threadButton)
        threadButton->removeFromSuperview();
    if (topicButton)
        topicButton->setHidden(false);
}

std::vector<std::shared_ptr<PostSelectImageView>> PostTieViewController::tiles() const
{
    std::vector<std::shared_ptr<PostSelectImageView>> found;
    if (!attachScrollView)
        return found;
    // The strip may hold other subviews, so the type picks out the tiles; sorting by tag puts them
    // in strip order whatever their order as subviews.
    for (const auto& view : attachScrollView->subviews()) {
        if (auto tile = std::dynamic_pointer_cast<PostSelectImageView>(view))
            found.push_back(tile);
    }
    std::sort(found.begin(), found.end(), [](const auto& a, const auto& b) { return a->tag() < b->tag(); });
    return found;
}

// Rebuilds the strip from the array. With 3 photos the tiles sit at 14, 116 and 218, there is no
// add tile, and the content is 14 + 306 + 2 = 322 wide. `keepOffset` leaves the scroll place
// alone, as after a deletion; otherwise the strip scrolls to its end, where a new photo stands.
void PostTieViewController::showSelectImageAction(bool keepOffset)
{
    for (const auto& tile : tiles()) {
        // The strip has at most three tiles, photos and add tile together, so the tag range of
        // three finds all the old ones. tiles() returned its own list, so removing a tile does not
        // disturb the loop.
        if (tile->tag() >= PostTieLayout::kTileTagBase && tile->tag() < PostTieLayout::kTileTagBase + PostTieLayout::kPhotoLimit)
            tile->removeFromSuperview();
    }
    const auto strip = PostTieLayout::strip(selectImageArray.size());
    const auto delegateOfTiles = std::static_pointer_cast<PostSelectImageDelegate>(self());
    for (const auto& place : strip.tiles) {
        auto tile = std::make_shared<PostSelectImageView>(ui::Rect { place.x, PostTieLayout::kTileY, PostTieLayout::kTileSide, PostTieLayout::kTileSide });
        if (place.type == 0) {
            tile->imageView->setBackgroundColor(ui::Color::redColor());
            tile->imageView->setContentMode(ui::ContentMode::ScaleAspectFill);
            tile->imageView->setImage(selectImageArray[size_t(place.index)]->thumImage);
        } else {
            tile->imageView->setImage(ui::Image::named("compose_pic_add"));
        }
        tile->type = place.type;
        tile->index = place.index;
        tile->setTag(place.tag);
        tile->delegate = delegateOfTiles;
        tile->setShowAction();
        attachScrollView->addSubview(tile);
    }
    attachScrollView->setContentSize({ strip.contentWidth, kStripHeight });
    if (!keepOffset)
        attachScrollView->setContentOffset({ PostTieLayout::stripEndOffset(strip.contentWidth, attachScrollView->frame().width()), 0 });
    attachTipsLabel->setText(strip.tips);
    showAttachBadgeAction();
}

void PostTieViewController::showAttachBadgeAction()
{
    // Made on first use and reused. It lies over the album button, which spans x 74 to 118, so it
    // must let taps through.
    if (!attachBadgeView) {
        attachBadgeView = std::make_shared<BadgeView>(ui::Rect { 91, 2, 16, 16 });
        attachBadgeView->setShowHeight(16);
        attachBadgeView->setUserInteractionEnabled(false);
        toolsView->addSubview(attachBadgeView);
    }
    attachBadgeView->setBadgeValue(std::to_string(selectImageArray.size()));
}

// A tile's index is its place in the array, so after an erase the whole strip is rebuilt: with
// photo 0 of three gone, the others become 0 and 1 and an add tile appears at 2.
void PostTieViewController::deleteAction(int index)
{
    if (index < 0 || index >= int(selectImageArray.size()))
        return;
    selectImageArray.erase(selectImageArray.begin() + index);
    showSelectImageAction(true);
}

void PostTieViewController::browseAction(int index)
{
    // An index equal to the photo count belongs to the add tile, or comes from albumAction on an
    // empty array; the picker starts from the photos already chosen.
    if (index == int(selectImageArray.size())) {
        auto picker = MultipleSelectImageController::initWithChooseArr(selectImageArray);
        picker->totalCount = PostTieLayout::kPhotoLimit;
        picker->delegate = std::static_pointer_cast<SelectImageDelegate>(self());
        presentViewController(picker, true);
        return;
    }
    if (index < 0 || index > int(selectImageArray.size()))
        return;
    auto window = ui::Application::shared().keyWindow();
    std::shared_ptr<PostSelectImageView> tile;
    for (const auto& shown : tiles()) {
        if (shown->type == 0 && shown->index == index)
            tile = shown;
    }
    if (!window || !tile)
        return;
    resignEditing();
    editePosition = -1;
    selectShowView = tile;
    const ui::Rect whole = window->bounds();
    auto backdrop = std::make_shared<ui::View>(whole);
    backdrop->setBackgroundColor(ui::Color::blackColor());
    backdrop->setAlpha(0);
    // The picture starts over its tile, in window coordinates, and grows to the whole window while
    // the black behind it fades in.
    auto picture = std::make_shared<ui::ImageView>(tile->convertRectTo(tile->bounds(), window.get()));
    picture->setContentMode(ui::ContentMode::ScaleAspectFit);
    picture->setImage(selectImageArray[size_t(index)]->orinalImage);
    backdrop->addSubview(picture);
    window->addSubview(backdrop);

    std::weak_ptr<PostTieViewController> weak = self();
    ui::View::animate(kPreviewDuration, [backdrop, picture, whole] {
        picture->setFrame(whole);
        backdrop->setAlpha(1);
    }, [weak, backdrop, index](bool) {
        // The composer may have closed during the 0.3 seconds. The backdrop belongs to the window,
        // so it must be removed by hand or it would go on covering the app.
        auto composer = weak.lock();
        if (!composer) {
            backdrop->removeFromSuperview();
            return;
        }
        auto gallery = PlexoPhotoScrollViewController::initWithDataSource_andStartWithPhotoAtIndex(
            std::static_pointer_cast<PlexoPhotoBrowserDataSource>(composer), uint64_t(index));
        gallery->delegate = std::static_pointer_cast<PlexoPhotoScrollViewControllerDelegate>(composer);
        gallery->showLocalImage = true;
        gallery->isPresentShow = true;
        // Presented without animation over the enlarged picture, which goes once the gallery is
        // up, so the two change over without a gap.
        composer->presentViewController(gallery, false, [backdrop] { backdrop->removeFromSuperview(); });
        // A refused presentation leaves nothing over the composer.
        if (!composer->presentedViewController())
            backdrop->removeFromSuperview();
    });
}

void PostTieViewController::multipleSelectAction(const std::vector<std::shared_ptr<ImageEntity>>& chosen)
{
    // The picker was opened with the current photos, so its answer replaces the array instead of
    // being added to it; anything past three is cut off.
    selectImageArray = chosen;
    if (selectImageArray.size() > size_t(PostTieLayout::kPhotoLimit))
        selectImageArray.resize(size_t(PostTieLayout::kPhotoLimit));
    if (!selectImageArray.empty()) {
        editePosition = -1;
        showSelectImageAction(false);
        setContentShowPosition(PostTieLayout::PicturePanel);
    } else {
        showSelectImageAction(true);
    }
}

int64_t PostTieViewController::numberOfPhotos()
{
    return int64_t(selectImageArray.size());
}

void PostTieViewController::imageAtIndex_photoView(int64_t index, PlexoPhotoView& page)
{
    if (index >= 0 && index < int64_t(selectImageArray.size()))
        page.setImage(selectImageArray[size_t(index)]->orinalImage);
}

void PostTieViewController::photoDidClicked_photoIndex_fakeImgView(PlexoPhotoScrollViewController& gallery, int32_t,
    const std::shared_ptr<ui::ImageView>& fakeImgView)
{
    // Dismissed without animation, because the flight of `fakeImgView` below is the animation the
    // reader sees.
    gallery.dismissViewControllerAnimated(false);
    // The composer laid its picture panel away when the gallery covered it: the strip the preview
    // came from shows again, and the picture flies back to its tile there.
    if (!selectImageArray.empty())
        setContentShowPosition(PostTieLayout::PicturePanel);
    auto window = ui::Application::shared().keyWindow();
    if (!fakeImgView || !window)
        return;
    auto backdrop = fakeImgView->superview();
    ui::Rect place = fakeImgView->frame();
    if (selectShowView) {
        place = selectShowView->convertRectTo(selectShowView->frame(), window.get());
        place.origin.y += 100;
    }
    ui::View::animate(kPreviewCloseDuration, [fakeImgView, backdrop, place] {
        fakeImgView->setFrame(place);
        if (backdrop)
            backdrop->setAlpha(0);
    }, [fakeImgView, backdrop](bool) {
        fakeImgView->removeFromSuperview();
        if (backdrop)
            backdrop->removeFromSuperview();
    });
}
