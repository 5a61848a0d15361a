// The article body: the column of text blocks and pictures, the styled text of its markup, its
// links and its font size.
#include "News/Detail/NewsDetailViewController.h"

#include "Model/Entity/NewsDetailUnit.h"
#include "News/Detail/ArticleBody.h"
#include "News/Detail/ArticleFont.h"
#include "News/Detail/CustomWebViewController.h"
#include "News/Detail/DetailTextView.h"
#include "News/Detail/FontView.h"
#include "platform/base/Clock.h"
#include "platform/base/RunLoop.h"
#include "platform/base/UserDefaults.h"
#include "platform/gfx/Image.h"
#include "platform/ui/Application.h"
#include "platform/ui/ImageCache.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/PinchGestureRecognizer.h"
#include "platform/ui/PushTransition.h"
#include "platform/ui/Screen.h"
#include "platform/ui/TableView.h"
#include "platform/ui/TapGestureRecognizer.h"
#include "platform/ui/WebImage.h"
#include "platform/ui/Window.h"

#include <algorithm>
#include <functional>
#include <limits>

namespace {

constexpr int kBlockTag = 5000;
constexpr int kPieceTag = 1000;
constexpr int kPictureTag = 2000;
constexpr const char* kFontKey = "KDETAILFONT";
constexpr const char* kSliderKey = "SettingsFont";

// The address of picture i, when the article has one there.
std::optional<std::string> pictureAddress(const NewsDetailUnit& article, size_t index)
{
    if (index >= article.imgs.size())
        return std::nullopt;
    if (const auto* address = std::get_if<std::string>(&article.imgs[index]))
        return *address;
    return std::nullopt; // a printed-paper picture record is shown as a table row instead
}

ui::Size shownSize(const ui::ImageView& view)
{
    return view.image() ? view.image()->size() : ui::Size {};
}

// Fades the pinch guide out over 0.5 s, then removes it.
void fadeOut(const std::shared_ptr<ui::View>& guide, std::function<void()> then = {})
{
    ui::View::animate(0.5, [guide] { guide->setAlpha(0); }, [guide, then = std::move(then)](bool) {
        guide->removeFromSuperview();
        if (then)
            then();
    });
}

// Stacks the column's views (a null one for a chunk without a block) in the container: text
// blocks centred, pictures at x 10; the container takes the column's height.
void placeViews(ui::View& container, const std::vector<std::shared_ptr<ui::View>>& views, const std::vector<ArticleBody::Element>& elements)
{
    const ArticleBody::Column column = ArticleBody::stack(elements);
    const double x = (container.frame().width() - ArticleBody::kColumnWidth) / 2;
    for (size_t k = 0; k < views.size(); ++k) {
        if (!views[k])
            continue;
        const ui::Rect frame = views[k]->frame();
        const bool picture = elements[k].kind == ArticleBody::Element::Kind::Picture;
        views[k]->setFrame({ picture ? ArticleBody::kPictureX : x, column.tops[k], frame.width(), frame.height() });
    }
    const ui::Rect cover = container.frame();
    container.setFrame({ cover.minX(), cover.minY(), cover.width(), column.height });
}

}

void NewsDetailViewController::readFontSize()
{
    auto& defaults = base::UserDefaults::standard();
    if (defaults.object(kFontKey).isNull()) {
        defaults.set(kFontKey, ArticleFont::kDefaultSize);
        defaults.set(kSliderKey, ArticleFont::sliderPosition(ArticleFont::kDefaultSize));
    }
    fusingfont = finitialfont = defaults.doubleValue(kFontKey);
    auto pinch = std::make_shared<ui::PinchGestureRecognizer>();
    std::weak_ptr<ui::ViewController> weak = weak_from_this();
    pinch->addTarget(this, [weak](ui::GestureRecognizer& recognizer) {
        if (auto self = std::static_pointer_cast<NewsDetailViewController>(weak.lock()))
            self->pin(recognizer);
    });
    view()->addGestureRecognizer(pinch);
}

// --- The column ---

void NewsDetailViewController::resolve(const std::string& text)
{
    textArray = ArticleBody::chunks(text);
}

void NewsDetailViewController::makeContent()
{
    for (const auto& child : std::vector(contentCoverView->subviews()))
        child->removeFromSuperview();
    const auto article = ndUnit();
    if (!article)
        return;
    resolve(article->text);
    std::weak_ptr<ui::ViewController> weak = weak_from_this();
    std::vector<ArticleBody::Element> elements;
    std::vector<std::shared_ptr<ui::View>> views;
    for (size_t i = 0; i < textArray.size(); ++i) {
        auto chunk = ArticleBody::prepare(textArray[i]);
        std::shared_ptr<ui::View> block;
        if (chunk.kind == ArticleBody::Chunk::Kind::Block)
            block = blockOfPieces(chunk.pieces, static_cast<int>(i));
        if (block) {
            block->setBackgroundColor(ui::Color::clearColor());
            contentCoverView->addSubview(block);
            elements.push_back({ ArticleBody::Element::Kind::Block, block->frame().height() });
        } else {
            elements.push_back({ chunk.kind == ArticleBody::Chunk::Kind::None ? ArticleBody::Element::Kind::None
                                                                             : ArticleBody::Element::Kind::Gap });
        }
        views.push_back(block);
        if (i + 1 == textArray.size())
            break;
        auto address = pictureAddress(*article, i);
        if (!address)
            continue; // a marker without a picture address shows nothing
        auto picture = std::make_shared<ui::ImageView>(ui::Rect { ArticleBody::kPictureX, 0, ArticleBody::kColumnWidth, ArticleBody::kPlaceholderHeight });
        picture->setTag(kPictureTag + static_cast<int>(i));
        picture->setContentMode(ui::ContentMode::ScaleAspectFit);
        picture->setClipsToBounds(true);
        contentCoverView->addSubview(picture);
        if (auto cached = ui::ImageCache::shared().imageFromMemoryOrDisk(*address)) {
            picture->setImage(cached);
            picture->setFrame({ ArticleBody::kPictureX, 0, ArticleBody::kColumnWidth, ArticleBody::pictureHeight(cached->size()) });
        } else {
            const int index = static_cast<int>(i);
            ui::WebImage::setImageWithURL(picture, *address, ui::Image::named("news_detail_pic"), [weak, index](std::shared_ptr<ui::Image> image) {
                auto self = std::static_pointer_cast<NewsDetailViewController>(weak.lock());
                if (self && image)
                    self->freshTotalFrame(index);
            });
        }
        picture->setUserInteractionEnabled(true);
        auto tap = std::make_shared<ui::TapGestureRecognizer>();
        tap->addTarget(this, [weak](ui::GestureRecognizer& recognizer) {
            if (auto self = std::static_pointer_cast<NewsDetailViewController>(weak.lock()))
                self->tap(recognizer);
        });
        picture->addGestureRecognizer(tap);
        elements.push_back({ ArticleBody::Element::Kind::Picture, picture->frame().height() });
        views.push_back(picture);
    }
    placeViews(*contentCoverView, views, elements);
    contentCoverView->setBackgroundColor(ui::Color::clearColor());
    tableview->reloadData();
}

std::shared_ptr<ui::View> NewsDetailViewController::textBasedView_index(const std::string& chunk, int index)
{
    auto prepared = ArticleBody::prepare(chunk);
    if (prepared.kind != ArticleBody::Chunk::Kind::Block)
        return nullptr;
    return blockOfPieces(prepared.pieces, index);
}

std::shared_ptr<ui::View> NewsDetailViewController::blockOfPieces(const std::vector<std::string>& pieces, int index)
{
    auto block = std::make_shared<ui::View>(ui::Rect { 10, 0, ArticleBody::kColumnWidth, 100 });
    block->setBackgroundColor(ui::Color::clearColor());
    block->setTag(kBlockTag + index);
    double y = 0;
    for (size_t j = 0; j < pieces.size(); ++j) {
        auto piece = labelInBasedView_text_superview(y, pieces[j], *block);
        block->addSubview(piece);
        setTextViewHeight(*piece);
        ui::Rect frame = piece->frame();
        piece->setFrame({ frame.minX(), y, frame.width(), frame.height() });
        piece->setTag(kPieceTag + static_cast<int>(j));
        y += frame.height();
    }
    ui::Rect frame = block->frame();
    block->setFrame({ frame.minX(), frame.minY(), frame.width(), y });
    return block;
}

void NewsDetailViewController::setTextViewHeight(ui::View& textView)
{
    ui::Rect frame = textView.frame();
    ui::Size fits = textView.sizeThatFits({ frame.width(), std::numeric_limits<float>::max() });
    textView.setFrame({ frame.minX(), frame.minY(), std::max(fits.width, frame.width()), fits.height });
}

void NewsDetailViewController::placeColumn(bool restyle, bool resizePictures)
{
    std::vector<ArticleBody::Element> elements;
    std::vector<std::shared_ptr<ui::View>> views;
    for (size_t i = 0; i < textArray.size(); ++i) {
        auto block = contentCoverView->viewWithTag(kBlockTag + static_cast<int>(i));
        if (block) {
            refreshLabelInBaseView_changeFont(*block, restyle);
            elements.push_back({ ArticleBody::Element::Kind::Block, block->frame().height() });
        } else {
            elements.push_back({ ArticleBody::isBlank(textArray[i]) ? ArticleBody::Element::Kind::None : ArticleBody::Element::Kind::Gap });
        }
        views.push_back(block);
        if (i + 1 == textArray.size())
            break;
        auto picture = std::dynamic_pointer_cast<ui::ImageView>(contentCoverView->viewWithTag(kPictureTag + static_cast<int>(i)));
        if (!picture)
            continue;
        if (resizePictures) {
            const ui::Rect frame = picture->frame();
            picture->setFrame({ frame.minX(), frame.minY(), frame.width(), ArticleBody::pictureHeight(shownSize(*picture)) });
        }
        elements.push_back({ ArticleBody::Element::Kind::Picture, picture->frame().height() });
        views.push_back(picture);
    }
    placeViews(*contentCoverView, views, elements);
    tableview->reloadData();
}

void NewsDetailViewController::freshTotalFrame(int /*index*/)
{
    placeColumn(false, true);
}

void NewsDetailViewController::refreshBaseView()
{
    placeColumn(true, false);
}

void NewsDetailViewController::refreshLabelInBaseView_changeFont(ui::View& block, bool restyle)
{
    double y = 0;
    const size_t count = block.subviews().size();
    for (size_t k = 0; k < count; ++k) {
        auto piece = block.viewWithTag(kPieceTag + static_cast<int>(k));
        if (!piece)
            continue;
        if (restyle) {
            if (auto text = std::dynamic_pointer_cast<DetailTextView>(piece)) {
                auto styled = ArticleMarkup::style(text->originalString, fusingfont, true);
                urlArray.insert(urlArray.end(), styled.links.begin(), styled.links.end());
                text->setAttributedText(std::make_shared<const ui::AttributedString>(std::move(styled.text)));
                setTextViewHeight(*text);
            }
        }
        ui::Rect frame = piece->frame();
        piece->setFrame({ frame.minX(), y, frame.width(), frame.height() });
        y += frame.height();
    }
    ui::Rect frame = block.frame();
    block.setFrame({ frame.minX(), frame.minY(), frame.width(), y });
}

// --- The styled text and its links ---

std::shared_ptr<DetailTextView> NewsDetailViewController::labelInBasedView_text_superview(double /*y*/, const std::string& piece, ui::View& block)
{
    auto text = std::make_shared<DetailTextView>(ui::Rect { 0, 0, block.frame().width(), 1 });
    text->setBackgroundColor(ui::Color::clearColor());
    text->setEditable(false);
    text->setDelegate(std::static_pointer_cast<NewsDetailViewController>(shared_from_this()));
    text->originalString = ArticleMarkup::cleanBoundaries(piece);
    auto styled = ArticleMarkup::style(text->originalString, fusingfont);
    urlArray.insert(urlArray.end(), styled.links.begin(), styled.links.end());
    text->setAttributedText(std::make_shared<const ui::AttributedString>(std::move(styled.text)));
    return text;
}

bool NewsDetailViewController::textView_shouldInteractWithURL_inRange(ui::TextView&, const std::string& url, ui::TextRange)
{
    auto entry = std::ranges::find(urlArray, url, &ArticleMarkup::Link::t);
    auto navigation = navigationController();
    if (entry == urlArray.end() || !navigation)
        return false;
    auto page = std::make_shared<CustomWebViewController>();
    page->showUrl = entry->t;
    page->shareTitle = entry->s;
    page->shareIconUrl = "";
    page->ndate = base::Date::now();
    page->urlType = 2;
    page->setHidesBottomBarWhenPushed(true);
    ui::PushTransition::push(*navigation, page);
    return false;
}

// --- The font size ---

void NewsDetailViewController::pin(ui::GestureRecognizer& recognizer)
{
    auto& pinch = static_cast<ui::PinchGestureRecognizer&>(recognizer);
    pinScaled(pinch.scale(), pinch.state() == ui::GestureRecognizer::State::Ended);
}

void NewsDetailViewController::pinScaled(double scale, bool ended)
{
    if (ended) {
        finitialfont = fusingfont;
        auto& defaults = base::UserDefaults::standard();
        defaults.set(kFontKey, fusingfont);
        defaults.set(kSliderKey, ArticleFont::sliderPosition(fusingfont));
        (void)defaults.synchronize();
        return;
    }
    const auto change = ArticleFont::pinchMoved(finitialfont, fusingfont, scale);
    if (change.showBadge && !change.size) {
        showFontView();
        return;
    }
    if (!change.size)
        return;
    fusingfont = *change.size;
    showFontView();
    refreshBaseView();
    refreshNoteView();
}

double NewsDetailViewController::changeFontSizedByPinScaled(double scale)
{
    return ArticleFont::sizeForScale(finitialfont, scale);
}

void NewsDetailViewController::showFontView()
{
    if (!fontView)
        fontView = FontView::fontView();
    fontView->setFontSize(static_cast<float>(fusingfont));
    if (!fontView->superview())
        fontView->showFromView(view());
    fontView->hideAfterDelay(2);
}

void NewsDetailViewController::addPinGuide()
{
    auto& defaults = base::UserDefaults::standard();
    if (!defaults.object(ArticleFont::kGuideShownKey).isNull())
        return;
    defaults.set(ArticleFont::kGuideShownKey, "whatever");
    const auto& windows = ui::Application::shared().windows();
    if (windows.empty())
        return;
    const auto& window = windows.back();
    pinGuideView = std::make_shared<ui::View>(window->bounds());
    pinGuideView->setBackgroundColor(ui::Color::blackColor().withAlpha(0.7));
    pinGuideView->setAlpha(0);
    pinGuideView->setTag(ArticleFont::kGuideTag);
    window->addSubview(pinGuideView);
    const bool tall = ui::Screen::main().bounds().height() == 568;
    auto picture = std::make_shared<ui::ImageView>(ui::Rect { 0, 0, view()->bounds().width(), tall ? 568.0 : 480.0 });
    picture->setImage(ui::Image::named(tall ? "IP5手势导向" : "IP4手势导向"));
    pinGuideView->addSubview(picture);
    auto tap = std::make_shared<ui::TapGestureRecognizer>();
    std::weak_ptr<ui::ViewController> weak = weak_from_this();
    std::weak_ptr<ui::View> weakGuide = pinGuideView;
    // The guide covers the window: it goes on a tap even when the article is gone meanwhile.
    tap->addTarget(this, [weak, weakGuide](ui::GestureRecognizer&) {
        if (auto self = std::static_pointer_cast<NewsDetailViewController>(weak.lock()))
            self->hidePinGuideView();
        else if (auto guide = weakGuide.lock())
            fadeOut(guide);
    });
    pinGuideView->addGestureRecognizer(tap);
    auto guide = pinGuideView;
    ui::View::animate(0.5, [guide] { guide->setAlpha(1); });
}

void NewsDetailViewController::hidePinGuideView()
{
    auto guide = pinGuideView;
    if (!guide)
        return;
    std::weak_ptr<ui::ViewController> weak = weak_from_this();
    fadeOut(guide, [weak, guide] {
        if (auto self = std::static_pointer_cast<NewsDetailViewController>(weak.lock()); self && self->pinGuideView == guide)
            self->pinGuideView = nullptr;
    });
}
