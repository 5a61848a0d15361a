/*
 * Shows an enrolment form built from a topic block, collects what the user enters and hands it
 * over for sending. show takes a block and rebuild turns the frames computed by EnrollLayout into
 * views, kept per field in m_controls. Editors, choice buttons, tiles, the media picker and the
 * player report back here, and their results gather in m_values, which submitTapped checks and
 * passes to the submitter. After a successful reply submitted sets m_hasSign, and the next rebuild
 * shows a button for another reply instead of the fields. Callbacks hold the form weakly, so it
 * can go away while a picker, an animation or a video is still at work.
 */
#include "Special/EnrollFormView.h"

#include "Model/Entity/EnrollEntity.h"
#include "Model/Entity/SpecialType.h"
#include "Model/Util/ImageExtend.h"
#include "Shell/Base/ParentController.h"
#include "Views/CommonActivityView.h"
#include "Views/GalleryZoom.h"
#include "Views/ImageDeleteView.h"
#include "Views/MPMediaPlayerView.h"
#include "platform/base/Text.h"
#include "platform/gfx/Font.h"
#include "platform/gfx/Image.h"
#include "platform/services/MediaEngine.h"
#include "platform/ui/Application.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/Notice.h"
#include "platform/ui/Screen.h"
#include "platform/ui/Window.h"

#include <numbers>

namespace {

using EnrollLayout::Kind;

const ui::Color kBlue = ui::Color::fromRGB255(57, 173, 230);

ui::Color grey(double n) { return ui::Color::fromRGB255(n, n, n); }

constexpr double kMoveSeconds = 0.3;
constexpr double kFullScreenSeconds = 0.3;
const char* const kEmptyTileImage = "photo_pick_addmore.png";

// Three cases: a picture fills the tile; a video without a picture yet still counts as filled,
// with a blank image, the icon and the delete button; otherwise the tile shows the add image. The
// show type set here (1 for filled) is what tileTapped reads to choose between opening the content
// and offering sources.
void fillTile(ImageDeleteView& tile, const std::shared_ptr<ui::Image>& picture, bool video)
{
    const bool filled = picture != nullptr || video;
    tile.imageView()->setImage(filled ? picture : ui::Image::named(kEmptyTileImage));
    tile.deleteButton()->setHidden(!filled);
    tile.iconImageView()->setHidden(!(filled && video));
    tile.setShowType(filled ? 1 : 0);
}

}

// The height starts at 0 and is set by rebuild once a block is shown. The submitter is made here
// rather than in the constructor, when the form already has its shared owner, page and topic.
std::shared_ptr<EnrollFormView> EnrollFormView::create(std::weak_ptr<ParentController> page, std::string topicId, std::function<void()> pageChanged)
{
    auto made = std::make_shared<EnrollFormView>(ui::Rect { 0, 0, ui::Screen::main().bounds().width(), 0 });
    made->setBackgroundColor(ui::Color::whiteColor());
    made->m_page = std::move(page);
    made->m_topicId = std::move(topicId);
    made->m_pageChanged = std::move(pageChanged);
    made->m_submitter = EnrollSubmitter::create(*made);
    return made;
}

EnrollFormView::EnrollFormView(ui::Rect frame)
    : View(frame)
{
}

EnrollFormView::~EnrollFormView()
{
    // In full screen the player is a subview of the page, not of the form, so it can outlive the
    // form and has to be stopped here.
    if (m_player)
        m_player->stopMediaAction();
}

std::shared_ptr<EnrollFormView> EnrollFormView::self()
{
    // Works only while a shared_ptr owns the form, so it must not be called from the constructor
    // or the destructor.
    return std::static_pointer_cast<EnrollFormView>(shared_from_this());
}

std::vector<std::shared_ptr<EnrollEntity>> EnrollFormView::fields() const
{
    std::vector<std::shared_ptr<EnrollEntity>> found;
    for (const auto& controls : m_controls)
        found.push_back(controls.field);
    return found;
}

void EnrollFormView::show(const std::shared_ptr<SpecialType>& block)
{
    // The same block object shown again changes nothing, so what the user has entered so far
    // survives a refresh of the page.
    if (block == m_block)
        return;
    // A text being edited ends with the form it belongs to.
    endTextEditing();
    // The editor had to close first: ending an edit records its text in m_values, and the clear
    // below must come after that, or the old text would land in the new form.
    m_block = block;
    // A new reply: nothing entered for the old form stands for the new one.
    m_values.clear();
    // Dropping the source also stops a pending first-picture request, whose callback checks for
    // it.
    m_videoFrame = nullptr;
    m_videoSource = nullptr;
    rebuild();
}

void EnrollFormView::addLine(ui::Rect frame, double level)
{
    auto line = std::make_shared<ui::View>(frame);
    line->setBackgroundColor(grey(level));
    addSubview(line);
}

// Acts only on an editor inside this form; focus elsewhere on the page is left alone and gives
// false.
bool EnrollFormView::endTextEditing()
{
    auto responder = ui::Application::shared().firstResponder();
    if (!responder || !responder->isDescendantOf(this))
        return false;
    endEditing(true);
    return true;
}

void EnrollFormView::rebuild()
{
    // The page drops back before the editor leaves the form.
    endTextEditing();
    // Walks a copy, because removing a view changes the list of subviews.
    for (const auto& view : std::vector<std::shared_ptr<ui::View>>(subviews()))
        view->removeFromSuperview();
    m_controls.clear();
    m_submitButton = nullptr;
    m_addAnotherButton = nullptr;
    // The views it could refer to are gone, so no later end of editing may move the page back a
    // second time.
    m_liftedFor.reset();
    if (!m_block)
        return;
    const double width = frame().width();
    // The layout decides which form appears: with an addAnother frame there is just the intro and
    // that button, without it the fields and the submit button.
    const auto layout = EnrollLayout::form(*m_block, m_hasSign, width);

    auto intro = std::make_shared<ui::Label>(layout.intro);
    intro->setFont(ui::Font::systemFont(15));
    intro->setTextColor(grey(77));
    intro->setNumberOfLines(0);
    intro->setLineBreakMode(ui::LineBreakMode::WordWrap);
    intro->setBackgroundColor(ui::Color::clearColor());
    intro->setText(layout.introText);
    addSubview(intro);
    addLine(layout.introLine, 211);
    // The form owns its buttons and they own their handlers, so a strong reference in a handler
    // would keep the form alive for ever.
    std::weak_ptr<EnrollFormView> weak = self();

    if (layout.addAnother) {
        m_addAnotherButton = std::make_shared<ui::Button>(*layout.addAnother);
        m_addAnotherButton->setTitle(kAddAnotherTitle);
        m_addAnotherButton->setFont(ui::Font::systemFont(17));
        m_addAnotherButton->setTitleColor(ui::Color::blackColor());
        m_addAnotherButton->setImage(ui::Image::named("addnewone"));
        m_addAnotherButton->setImageEdgeInsets({ 0, 0, 0, 2 });
        m_addAnotherButton->setTitleEdgeInsets({ 0, 5, 0, 0 });
        m_addAnotherButton->setBackgroundImage(ImageExtend::imageWithColor_size(ui::Color(0, 0, 0, 0.25), { 150, 50 }), ui::ControlStateHighlighted);
        m_addAnotherButton->addTarget(this, ui::ControlEvent::TouchUpInside, [weak] {
            if (auto form = weak.lock())
                form->addAnotherTapped();
        });
        addSubview(m_addAnotherButton);
        // m_controls stays empty in this state, so fields() returns nothing and the index checks
        // in the tap handlers reject any index.
        setFrame({ 0, 0, width, layout.height });
        return;
    }

    // Items that are not enrolment fields are skipped. The result is matched to layout.fields by
    // position, so this filter must give the same fields in the same order as EnrollLayout::form.
    const auto entities = [&] {
        std::vector<std::shared_ptr<EnrollEntity>> found;
        for (const auto& item : m_block->array) {
            auto* row = std::get_if<std::shared_ptr<NewsUnit>>(&item);
            if (auto field = row ? std::dynamic_pointer_cast<EnrollEntity>(*row) : nullptr)
                found.push_back(field);
        }
        return found;
    }();
    // Sized in one go before the loop: buildField works out a field's index from the address of
    // its entry, so the entries must already be in their final place.
    m_controls.resize(entities.size());
    for (size_t k = 0; k < entities.size(); ++k) {
        m_controls[k].field = entities[k];
        buildField(*entities[k], layout.fields[k], m_controls[k]);
    }
    // Needs the tiles of the whole form, so it follows the loop; until then they have neither an
    // image nor a show type.
    showTiles();

    m_submitButton = std::make_shared<ui::Button>(*layout.submit);
    m_submitButton->setBackgroundColor(kBlue);
    m_submitButton->layer().setCornerRadius(3);
    m_submitButton->setClipsToBounds(true);
    m_submitButton->setTitle(kSubmitTitle);
    m_submitButton->setFont(ui::Font::systemFont(19));
    m_submitButton->setTitleColor(ui::Color::whiteColor());
    m_submitButton->addTarget(this, ui::ControlEvent::TouchUpInside, [weak] {
        if (auto form = weak.lock())
            form->submitTapped();
    });
    addSubview(m_submitButton);
    setFrame({ 0, 0, width, layout.height });
}

void EnrollFormView::buildField(const EnrollEntity& field, const EnrollLayout::Field& layout, FieldControls& controls)
{
    // The distance from the start of m_controls, so the third entry gives 2. controls must
    // therefore be an element of that vector, never a local copy.
    const size_t k = size_t(&controls - m_controls.data());
    std::weak_ptr<EnrollFormView> weak = self();
    controls.caption = std::make_shared<ui::Label>(layout.caption);
    controls.caption->setBackgroundColor(ui::Color::clearColor());
    controls.caption->setTextAlignment(ui::TextAlignment::Left);
    controls.caption->setFont(layout.captionFit.font);
    controls.caption->setNumberOfLines(layout.captionFit.lines);
    controls.caption->setTextColor(ui::Color::blackColor());
    controls.caption->setText(field.name);
    addSubview(controls.caption);

    switch (layout.kind) {
    case Kind::Text: {
        addLine(*layout.underline, 200);
        auto text = std::make_shared<ui::TextField>(layout.editor);
        text->setFont(ui::Font::systemFont(17));
        text->setTextColor(kBlue);
        // The field's icon doubles as its key: here it selects the number pad, and endedEditing
        // records the text under it.
        text->traits().keyboardType = field.icon == "utel" ? ui::KeyboardType::NumberPad : ui::KeyboardType::Default;
        text->setDelegate(std::weak_ptr<ui::TextFieldDelegate>(self()));
        addSubview(text);
        controls.textField = text;
        break;
    }
    case Kind::TextArea: {
        auto box = std::make_shared<ui::View>(layout.box);
        box->setBackgroundColor(ui::Color::whiteColor());
        box->layer().setCornerRadius(3);
        box->layer().setBorderWidth(0.5);
        box->layer().setBorderColor(grey(200));
        box->setClipsToBounds(true);
        addSubview(box);
        auto text = std::make_shared<ui::TextView>(layout.editor);
        text->setFont(ui::Font::systemFont(15));
        text->setTextColor(kBlue);
        text->setDelegate(std::weak_ptr<ui::TextViewDelegate>(self()));
        addSubview(text);
        controls.textView = text;
        // The hint lies over the editor, so it ignores touches, and textViewDidChange hides it
        // once there is text. The field's value is the upper limit: "200" gives "字数在1~200之间".
        if (layout.hint) {
            controls.hint = std::make_shared<ui::Label>(*layout.hint);
            controls.hint->setFont(ui::Font::systemFont(15));
            controls.hint->setTextColor(grey(153));
            controls.hint->setTextAlignment(ui::TextAlignment::Left);
            controls.hint->setBackgroundColor(ui::Color::clearColor());
            controls.hint->setUserInteractionEnabled(false);
            controls.hint->setText(base::Text::format("字数在1~%s之间", field.value.c_str()));
            addSubview(controls.hint);
        }
        break;
    }
    case Kind::Radio:
    case Kind::Checkbox: {
        // Titles and frames are paired by position, so choices() has to return at least as many
        // titles as the layout has choice frames.
        const auto titles = EnrollLayout::choices(field.value);
        for (size_t j = 0; j < layout.choices.size(); ++j) {
            auto button = std::make_shared<ui::Button>(layout.choices[j]);
            button->setTitle(titles[j]);
            button->setFont(layout.choiceFits[j].font);
            button->setTitleEdgeInsets({ 0, EnrollLayout::kChoiceTitleInset, 0, EnrollLayout::kChoiceTitleInset });
            button->setTitleColor(kBlue);
            button->setTitleColor(ui::Color::whiteColor(), ui::ControlStateSelected);
            button->setTitleColor(ui::Color::whiteColor(), ui::ControlStateHighlighted);
            button->setBackgroundImage(ImageExtend::imageWithColor_size(ui::Color::whiteColor(), layout.choices[j].size));
            button->setBackgroundImage(ImageExtend::imageWithColor_size(kBlue, layout.choices[j].size), ui::ControlStateSelected);
            button->setBackgroundImage(ImageExtend::imageWithColor_size(kBlue, layout.choices[j].size), ui::ControlStateHighlighted);
            button->layer().setCornerRadius(3);
            button->layer().setBorderWidth(1);
            button->layer().setBorderColor(kBlue);
            button->setClipsToBounds(true);
            // The handler keeps neither the form nor the field alive; if either is gone, the tap
            // does nothing.
            std::weak_ptr<EnrollEntity> entity = controls.field;
            button->addTarget(this, ui::ControlEvent::TouchUpInside, [weak, entity, k, j] {
                auto form = weak.lock();
                if (auto tapped = entity.lock(); form && tapped)
                    form->choiceTapped(*tapped, k, j);
            });
            addSubview(button);
            controls.choices.push_back(button);
        }
        break;
    }
    case Kind::Pictures:
    case Kind::Video:
        // Picture and video fields use the same tiles and handlers; tileTapped and tileDeleted
        // tell them apart by the field's kind.
        for (size_t j = 0; j < layout.tiles.size(); ++j) {
            auto tile = std::make_shared<ImageDeleteView>(layout.tiles[j]);
            tile->actionButton()->addTarget(this, ui::ControlEvent::TouchUpInside, [weak, k, j] {
                if (auto form = weak.lock())
                    form->tileTapped(k, j);
            });
            tile->deleteButton()->addTarget(this, ui::ControlEvent::TouchUpInside, [weak, k, j] {
                if (auto form = weak.lock())
                    form->tileDeleted(k, j);
            });
            addSubview(tile);
            controls.tiles.push_back(tile);
        }
        break;
    // A field of this kind gets its caption but no control.
    case Kind::Other:
        break;
    }
    if (layout.separator)
        addLine(*layout.separator, 211);
}

// --- Texts ---

const EnrollFormView::FieldControls* EnrollFormView::owner(const ui::View& control) const
{
    // Finds the field by comparing addresses. The pointer returned lasts until rebuild clears
    // m_controls; a view that is no editor of this form gives null.
    for (const auto& controls : m_controls) {
        if (controls.textField.get() == &control || controls.textView.get() == &control)
            return &controls;
    }
    return nullptr;
}

void EnrollFormView::beganEditing(ui::View& editor, bool textBox)
{
    auto shown = page();
    if (!shown)
        return;
    auto pageView = shown->view();
    // The lift is worked out in the page's coordinates, because it is the page's view that moves,
    // not the form.
    const ui::Rect place = editor.convertRectTo(editor.bounds(), pageView.get());
    const auto lift = EnrollLayout::keyboardLift(pageView->frame().height(), place.midY(), textBox);
    if (!lift) {
        // No lift needed: with nothing remembered, endedEditing will leave the page where it is.
        m_liftedFor.reset();
        return;
    }
    m_liftedFor = editor.weak_from_this();
    m_lift = *lift;
    ui::Rect moved = pageView->frame();
    // Moves the top up and adds the same amount to the height, so the bottom edge stays put: with
    // a lift of 100, y 0 and height 500 become y -100 and height 600, still ending at 500.
    moved.origin.y -= *lift;
    moved.size.height += *lift;
    ui::View::animate(kMoveSeconds, [&] { pageView->setFrame(moved); });
}

void EnrollFormView::endedEditing(ui::View& editor, const std::string& text)
{
    // The text is recorded before the page is looked at, so it is kept even when the page is gone
    // or was never lifted.
    if (const auto* controls = owner(editor); controls && controls->field)
        m_values.recordText(controls->field->icon, text);
    // Only the editor that raised the page lowers it again. An empty or expired reference gives
    // null, which never matches.
    auto lifted = m_liftedFor.lock();
    if (lifted.get() != &editor)
        return;
    m_liftedFor.reset();
    if (auto shown = page()) {
        auto pageView = shown->view();
        ui::Rect back = pageView->frame();
        // Takes back the stored lift instead of restoring a saved frame, so other changes to the
        // page's frame in the meantime survive: y -100 and height 600 return to y 0 and height
        // 500.
        back.origin.y += m_lift;
        back.size.height -= m_lift;
        ui::View::animate(kMoveSeconds, [&] { pageView->setFrame(back); });
    }
}

void EnrollFormView::textFieldDidBeginEditing(ui::TextField& field) { beganEditing(field, false); }
void EnrollFormView::textFieldDidEndEditing(ui::TextField& field) { endedEditing(field, field.text()); }
void EnrollFormView::textViewDidBeginEditing(ui::TextView& box) { beganEditing(box, true); }
void EnrollFormView::textViewDidEndEditing(ui::TextView& box) { endedEditing(box, box.text()); }

void EnrollFormView::textViewDidChange(ui::TextView& box)
{
    if (const auto* controls = owner(box); controls && controls->hint)
        controls->hint->setHidden(!box.text().empty());
}

// --- Choices ---

void EnrollFormView::choiceTapped(const EnrollEntity& field, size_t fieldIndex, size_t choice)
{
    // The indexes were fixed when the button was built, so they are checked against the controls
    // of the form as it is now.
    if (fieldIndex >= m_controls.size() || choice >= m_controls[fieldIndex].choices.size())
        return;
    const auto& buttons = m_controls[fieldIndex].choices;
    auto& tapped = *buttons[choice];
    // Read before the buttons change, since the loop below would otherwise wipe the state that the
    // final line turns round.
    const bool wasSelected = tapped.isSelected();
    m_values.tapChoice(field, tapped.title(), wasSelected);
    // A radio field clears its whole row first. With A chosen, tapping B leaves just B; tapping A
    // again leaves none, because A was selected and is now set to false. A checkbox field skips
    // this and flips the tapped button alone.
    if (EnrollLayout::kindOf(field) == Kind::Radio) {
        for (const auto& other : buttons)
            other->setSelected(false);
    }
    tapped.setSelected(!wasSelected);
}

// --- Tiles ---

void EnrollFormView::showTiles()
{
    // Pictures and the video are held once for the form, not per field, so tiles of the same kind
    // in different fields would show the same content.
    const auto& pictures = m_values.pictures();
    for (const auto& controls : m_controls) {
        const Kind kind = controls.field ? EnrollLayout::kindOf(*controls.field) : Kind::Other;
        for (size_t i = 0; i < controls.tiles.size(); ++i) {
            auto& tile = *controls.tiles[i];
            if (kind == Kind::Video) {
                // A chosen video whose first picture is not read yet passes null with the flag
                // true, which fillTile shows as a filled tile.
                fillTile(tile, m_values.video() ? m_videoFrame : nullptr, m_values.video().has_value());
                continue;
            }
            // The state follows from the tile's index and the number of pictures. Tile i shows
            // picture i; one without a picture shows the add image unless it is to be hidden.
            const auto state = EnrollLayout::tile(i, pictures.size());
            fillTile(tile, state == EnrollLayout::Tile::Picture ? pictures[i] : nullptr, false);
            tile.setHidden(state == EnrollLayout::Tile::Hidden);
        }
    }
}

void EnrollFormView::tileTapped(size_t fieldIndex, size_t index)
{
    if (fieldIndex >= m_controls.size() || index >= m_controls[fieldIndex].tiles.size())
        return;
    // The sheet, the picker, the gallery and the player come up without the keyboard.
    endEditing(true);
    const auto& controls = m_controls[fieldIndex];
    const auto& tile = controls.tiles[index];
    const bool video = EnrollLayout::kindOf(*controls.field) == Kind::Video;
    // A filled tile opens its content; an empty one asks where to take new content from.
    if (tile->showType() == 1) {
        if (video)
            playVideo(tile);
        else
            showPicture(tile, index);
        return;
    }
    offerSources(video);
}

void EnrollFormView::tileDeleted(size_t fieldIndex, size_t index)
{
    if (fieldIndex >= m_controls.size())
        return;
    if (EnrollLayout::kindOf(*m_controls[fieldIndex].field) == Kind::Video) {
        // The player must go before the file it plays is dropped from the values.
        stopVideo();
        m_values.removeVideo();
        m_videoFrame = nullptr;
        m_videoSource = nullptr;
    } else {
        // Tile i shows picture i, so the tile's index names the picture to remove.
        m_values.removePicture(index);
    }
    showTiles();
}

void EnrollFormView::offerSources(bool video)
{
    // Remembered for openPicker and the picker's answer, which come after this call has returned.
    m_pickingVideo = video;
    m_sheetTitles.clear();
    // The titles are kept because the answer is an index into them: with a camera the library is
    // index 1, without one it is index 0.
    if (services::ImagePickerController::isSourceTypeAvailable(services::ImagePickerController::SourceType::Camera))
        m_sheetTitles.push_back(video ? kVideoCameraTitle : kCameraTitle);
    m_sheetTitles.push_back(kLibraryTitle);
    m_sheet = std::make_shared<ui::ActionSheet>("", std::weak_ptr<ui::ActionSheetDelegate>(self()), kCancelTitle, std::nullopt, m_sheetTitles);
    m_sheet->showInView(page() ? page()->view() : shared_from_this());
}

void EnrollFormView::actionSheetClickedButtonAtIndex(ui::ActionSheet& sheet, int index)
{
    // An answer from a sheet that has since been replaced is ignored.
    if (&sheet != m_sheet.get())
        return;
    m_sheet = nullptr;
    if (index < 0 || size_t(index) >= m_sheetTitles.size())
        return;
    // Compared by title, not by index, because the library's index depends on whether a camera was
    // offered.
    const bool camera = m_sheetTitles[size_t(index)] != kLibraryTitle;
    openPicker(camera ? services::ImagePickerController::SourceType::Camera : services::ImagePickerController::SourceType::PhotoLibrary);
}

void EnrollFormView::openPicker(services::ImagePickerController::SourceType source)
{
    auto shown = page();
    if (!shown)
        return;
    m_picker = std::make_shared<services::ImagePickerController>();
    m_picker->setSourceType(source);
    m_picker->setMediaTypes({ m_pickingVideo ? services::PickedMedia::Movie : services::PickedMedia::Image });
    m_picker->setDelegate(std::weak_ptr<services::ImagePickerControllerDelegate>(self()));
    shown->presentViewController(m_picker, true);
}

void EnrollFormView::imagePickerController_didFinishPickingMediaWithInfo(services::ImagePickerController&, const services::PickedMedia& media)
{
    if (auto shown = page())
        shown->dismissViewControllerAnimated(true);
    m_picker = nullptr;
    // The result counts only if its type fits what was asked for; a picture that cannot be scaled
    // is dropped and the values stay as they were.
    if (!m_pickingVideo && media.mediaType == services::PickedMedia::Image) {
        // The whole picture, as it is shown and sent.
        if (auto fitted = ImageExtend::scaleToFit(media.originalImage, { kPictureMaxSide, kPictureMaxSide })) {
            m_values.addPicture(fitted);
            showTiles();
        }
        return;
    }
    // A wrong type or an empty path leaves an earlier video in place.
    if (!m_pickingVideo || media.mediaType != services::PickedMedia::Movie || media.mediaURL.empty())
        return;
    // Said now rather than after a long upload the server would refuse.
    if (EnrollSubmitter::videoTooLarge(media.mediaURL)) {
        showNotice(EnrollSubmitter::kVideoTooLargeText);
        return;
    }
    videoPicked(media.mediaURL);
}

void EnrollFormView::imagePickerControllerDidCancel(services::ImagePickerController&)
{
    if (auto shown = page())
        shown->dismissViewControllerAnimated(true);
    m_picker = nullptr;
}

void EnrollFormView::videoPicked(const std::filesystem::path& file)
{
    // Ends playback of the earlier video before its file is replaced.
    stopVideo();
    m_values.setVideo(file);
    m_videoFrame = nullptr;
    m_videoSource = nullptr;
    showTiles();
    // The tile shows the video's first picture once the media engine has read it.
    std::weak_ptr<EnrollFormView> weak = self();
    services::MediaEngine::shared().open(file.string(), [weak, file](std::shared_ptr<services::MediaSource> source) {
        auto form = weak.lock();
        // The answer may come after the form has gone or the user has removed or replaced the
        // video. Comparing the path tells a late answer for an old file from the current one.
        if (!form || !source || form->m_values.video() != file)
            return;
        // Captures the form weakly and not the source: this closure is stored in the source's own
        // callback, and a strong reference there would keep the source alive for ever.
        auto takeFrame = [weak, file] {
            auto later = weak.lock();
            if (!later || !later->m_videoSource || later->m_values.video() != file)
                return;
            if (auto picture = later->m_videoSource->frameAt(0)) {
                // With the picture taken the source is dropped, so a later call stops at the check
                // above.
                later->m_videoFrame = picture;
                later->m_videoSource = nullptr;
                later->showTiles();
            }
        };
        // The form holds the source because its first picture may not be ready yet; takeFrame
        // finds it through the form.
        form->m_videoSource = source;
        source->onKeepUpChange = [takeFrame](bool keepingUp) {
            if (keepingUp)
                takeFrame();
        };
        // Tried at once in case the picture is already there; if not, the callback above tries
        // again.
        takeFrame();
    });
}

// --- The gallery ---

void EnrollFormView::showPicture(const std::shared_ptr<ImageDeleteView>& tile, size_t index)
{
    auto shown = page();
    if (!shown)
        return;
    // Kept for closing, when the picture shrinks back to this view. It is weak, as a rebuild may
    // remove the tile while the gallery is open.
    m_galleryFrom = tile->imageView();
    std::weak_ptr<EnrollFormView> weak = self();
    std::weak_ptr<ParentController> opener = shown;
    // The gallery is pushed after the zoom has ended, so form and page are both checked again at
    // that point.
    GalleryZoom::zoomIn(tile->imageView(), true, [weak, opener, index] {
        auto form = weak.lock();
        auto from = opener.lock();
        if (!form || !from)
            return;
        // The form is the gallery's data source, so the gallery pages through m_values.pictures()
        // and its index is the tile's index.
        auto gallery = PlexoPhotoScrollViewController::initWithDataSource_andStartWithPhotoAtIndex(form, index);
        gallery->delegate = form;
        gallery->showLocalImage = true;
        GalleryZoom::push(from->navigationController(), gallery);
    });
}

int64_t EnrollFormView::numberOfPhotos()
{
    return int64_t(m_values.pictures().size());
}

std::shared_ptr<ui::Image> EnrollFormView::imageAtIndex(int64_t index)
{
    const auto& pictures = m_values.pictures();
    // An index out of range, negative ones included, gives null.
    return index >= 0 && size_t(index) < pictures.size() ? pictures[size_t(index)] : nullptr;
}

void EnrollFormView::photoDidClicked_photoIndex_fakeImgView(PlexoPhotoScrollViewController& gallery, int32_t,
    const std::shared_ptr<ui::ImageView>& fakeImgView)
{
    // The picture shrinks back onto the tile it was opened from.
    GalleryZoom::close(gallery, fakeImgView, m_galleryFrom.lock());
}

// --- The video ---

void EnrollFormView::playVideo(const std::shared_ptr<ImageDeleteView>& tile)
{
    if (!m_values.video())
        return;
    // One player at a time: a video still running is ended before another starts.
    stopVideo();
    // Tile, player and delegate are set before the player starts, because changeViewFrameAction
    // does nothing without the first two and is reached through the third.
    m_playerTile = tile;
    m_player = MPMediaPlayerView::initWithFrame_mediaUrl(tile->bounds(), m_values.video()->string());
    m_player->changeDelegate = std::weak_ptr<MediaChangeDelegate>(self());
    tile->addSubview(m_player);
    m_player->doPrepareAction();
    // The video plays full screen only.
    m_player->modelButtonAction(*m_player->modelButton);
}

void EnrollFormView::stopVideo()
{
    // With no player this does nothing, so callers need not check first.
    if (!m_player)
        return;
    m_player->stopMediaAction();
    m_player->removeFromSuperview();
    m_player = nullptr;
}

// Moves the player between its tile and the page's view, then animates it to its new frame. Full
// screen needs the page as parent, since the tile would limit it to the form's area.
void EnrollFormView::changeViewFrameAction(bool fullScreen)
{
    auto shown = page();
    auto tile = m_playerTile.lock();
    if (!m_player || !shown || !tile)
        return;
    // A copy of its own, so the animation's end still has this player to compare when m_player has
    // changed meanwhile.
    auto player = m_player;
    player->removeFromSuperview();
    if (fullScreen)
        shown->view()->addSubview(player);
    else
        tile->addSubview(player);
    ui::Application::shared().setStatusBarHidden(fullScreen);
    shown->deallNavPanGestureAction(!fullScreen);
    const ui::Rect screen = ui::Screen::main().bounds();
    const ui::Rect inTile = tile->bounds();
    std::weak_ptr<EnrollFormView> weak = self();
    ui::View::animate(kFullScreenSeconds, [&] {
        // A quarter turn, so the video lies along the long side of an upright screen; leaving full
        // screen undoes it.
        player->setTransform(fullScreen ? ui::AffineTransform::makeRotation(std::numbers::pi / 2) : ui::AffineTransform::identity());
        player->setFrame(fullScreen ? screen : inTile);
        player->resetToolsViewAction(fullScreen);
    }, [weak, fullScreen, player](bool) {
        auto form = weak.lock();
        // Leaving full screen ends the video.
        if (!fullScreen && form && form->m_player == player)
            form->stopVideo();
    });
}

// --- Submission ---

void EnrollFormView::submitTapped()
{
    // A text still being edited counts with what it holds now.
    endEditing(true);
    // Closing the editor above has already put its text into m_values, so the check sees it. If
    // something is missing, the notice says so and nothing is sent.
    if (auto notice = m_values.missing(fields())) {
        showNotice(*notice);
        return;
    }
    m_submitter->submit({ m_topicId, m_values.formFields(), m_values.pictures(), m_values.video() });
}

void EnrollFormView::showBusy(bool shown)
{
    // An earlier overlay is removed first in either case, so two calls with true leave one overlay
    // and a call with false leaves none.
    if (m_busy) {
        m_busy->dismiss();
        m_busy = nullptr;
    }
    auto over = page();
    if (!shown || !over)
        return;
    m_busy = CommonActivityView::initWithFrame_message(over->view()->bounds(), EnrollSubmitter::kBusyText);
    m_busy->showForView(over->view());
}

void EnrollFormView::showNotice(const std::string& text)
{
    // Shown in the last window of the list; with no window the notice is dropped.
    const auto& windows = ui::Application::shared().windows();
    if (!windows.empty())
        ui::Notice::showText(windows.back(), text, ui::Notice::defaultDelay);
}

void EnrollFormView::submitted()
{
    // The player and the values are cleared before rebuild, which would otherwise fill tiles from
    // the reply already sent.
    stopVideo();
    m_values.clear();
    m_videoFrame = nullptr;
    m_hasSign = true;
    rebuild();
    // Called after rebuild, when the frame already has its new height for the page to lay itself
    // out by.
    if (m_pageChanged)
        m_pageChanged();
}

void EnrollFormView::addAnotherTapped()
{
    // The values were emptied when the last reply was accepted, so rebuild brings back the fields
    // with nothing entered.
    m_hasSign = false;
    rebuild();
    if (m_pageChanged)
        m_pageChanged();
}
