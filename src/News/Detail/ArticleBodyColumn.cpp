#include "News/Detail/ArticleBodyColumn.h"

#include "Model/Entity/NewsDetailUnit.h"
#include "News/Detail/ArticleBody.h"
#include "News/Detail/DetailTextView.h"
#include "platform/base/Text.h"
#include "platform/gfx/Image.h"
#include "platform/ui/ImageCache.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Screen.h"
#include "platform/ui/TapGestureRecognizer.h"
#include "platform/ui/WebImage.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>

namespace {

constexpr int kBlockTag = 5000;
constexpr int kPieceTag = 1000;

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

// A text view as tall as its text at its width.
void fitHeight(ui::View& text)
{
    const ui::Rect frame = text.frame();
    const ui::Size fits = text.sizeThatFits({ frame.width(), std::numeric_limits<float>::max() });
    text.setFrame({ frame.minX(), frame.minY(), std::max(fits.width, frame.width()), fits.height });
}

// The units of `text` (UTF-8) before its first line break at or past unit `from`; none when it
// has no line break there.
std::optional<size_t> paragraphEnd(std::string_view text, size_t from)
{
    size_t units = 0;
    for (size_t i = 0; i < text.size(); ++i) {
        const auto byte = static_cast<unsigned char>(text[i]);
        if (units >= from && (byte == '\n' || byte == '\r'))
            return units;
        if ((byte & 0xC0) != 0x80)
            units += byte >= 0xF0 ? 2 : 1;
    }
    return std::nullopt;
}

// A text view at least as tall as the first `bound` points of its text and no taller than its
// whole text: the height of its first paragraphs, which are laid out as the whole text lays them
// out, as many as reach `bound`. Whether it took its whole text.
bool fitHeightTo(ui::TextView& text, double bound)
{
    const auto whole = text.attributedText();
    const std::string& string = whole->string();
    for (size_t from = ArticleBodyColumn::kShownUnits;; from *= 2) {
        const auto end = paragraphEnd(string, from);
        if (!end)
            break;
        text.setAttributedText(std::make_shared<const ui::AttributedString>(whole->prefix(*end)));
        fitHeight(text);
        text.setAttributedText(whole);
        if (text.frame().height() >= bound)
            return false;
    }
    fitHeight(text);
    return true;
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

std::shared_ptr<ArticleBodyColumn> ArticleBodyColumn::create(double width)
{
    return std::shared_ptr<ArticleBodyColumn>(new ArticleBodyColumn(width));
}

ArticleBodyColumn::ArticleBodyColumn(double width)
    : m_view(std::make_shared<ui::View>(ui::Rect { 0, 0, width, 0 }))
{
    m_view->setBackgroundColor(ui::Color::clearColor());
}

std::shared_ptr<ui::ImageView> ArticleBodyColumn::picture(int64_t index) const
{
    if (index < 0 || static_cast<size_t>(index) >= m_pictures.size())
        return nullptr;
    return m_pictures[static_cast<size_t>(index)];
}

void ArticleBodyColumn::build(const NewsDetailUnit& article, double fontSize)
{
    m_step.cancel();
    for (const auto& child : std::vector(m_view->subviews()))
        child->removeFromSuperview();
    m_chunks = ArticleBody::chunks(article.text);
    m_blocks.assign(m_chunks.size(), nullptr);
    m_pictures.assign(m_chunks.size(), nullptr);
    m_pictureAddresses.clear();
    for (size_t i = 0; i + 1 < m_chunks.size(); ++i)
        m_pictureAddresses.push_back(pictureAddress(article, i));
    m_next = 0;
    m_cutter.reset();
    m_nextPiece = 0;
    m_fontSize = fontSize;
    m_restyled = false;
    m_unfitted.clear();
    buildStep(true);
}

void ArticleBodyColumn::buildStep(bool first)
{
    size_t units = 0;
    // The pieces the first step measured only as far as the screen shows them take their whole
    // height first, the pieces below them placed again.
    for (const auto& text : std::exchange(m_unfitted, {})) {
        fitHeight(*text);
        units += std::max<size_t>(text->attributedText()->length(), 1);
        if (auto block = text->superview())
            placeBlockPieces(*block, std::nullopt);
    }
    while (m_next < m_chunks.size() && units < kStepUnits) {
        if (!m_cutter) {
            m_cutter.emplace(m_chunks[m_next]);
            m_nextPiece = 0;
        }
        if (auto next = m_cutter->next()) {
            ++m_nextPiece;
            units += addPiece(*next, first);
            continue;
        }
        // The chunk's text is in; then its picture (a marker without a picture address shows nothing).
        if (m_next < m_pictureAddresses.size() && m_pictureAddresses[m_next]) {
            m_pictures[m_next] = makePicture(*m_pictureAddresses[m_next], static_cast<int>(m_next));
            units += kPictureUnits;
        }
        ++m_next;
        m_cutter.reset();
    }
    if (building()) {
        std::weak_ptr<ArticleBodyColumn> weak = weak_from_this();
        m_step = base::RunLoop::main().post([weak] {
            if (auto self = weak.lock())
                self->buildStep(false);
        });
    } else {
        m_cutter.reset();
    }
    // The first step's caller lays out what shows the column itself.
    placeColumn(std::nullopt, false, !first);
}

size_t ArticleBodyColumn::addPiece(const std::string& text, bool first)
{
    auto& block = m_blocks[m_next];
    if (!block) {
        block = std::make_shared<ui::View>(ui::Rect { 10, 0, ArticleBody::kColumnWidth, 0 });
        block->setBackgroundColor(ui::Color::clearColor());
        block->setTag(kBlockTag + static_cast<int>(m_next));
        m_view->addSubview(block);
    }
    const double y = block->frame().height();
    auto made = piece(text, block->frame().width(), m_fontSize);
    block->addSubview(made);
    // In the first step a piece is measured only down to the screen's bottom, where what it shows
    // ends; the next step measures the rest before it adds more.
    const double shown = ui::Screen::main().bounds().height() - (block->frame().minY() + y);
    if (first && shown > 0 && !fitHeightTo(*made, shown))
        m_unfitted.push_back(made);
    else
        fitHeight(*made);
    const ui::Rect frame = made->frame();
    made->setFrame({ frame.minX(), y, frame.width(), frame.height() });
    made->setTag(kPieceTag + static_cast<int>(m_nextPiece - 1));
    const ui::Rect blockFrame = block->frame();
    block->setFrame({ blockFrame.minX(), blockFrame.minY(), blockFrame.width(), y + frame.height() });
    return std::max<size_t>(base::Text::length(text), 1);
}

std::shared_ptr<ui::ImageView> ArticleBodyColumn::makePicture(const std::string& address, int index)
{
    auto made = std::make_shared<ui::ImageView>(ui::Rect { ArticleBody::kPictureX, 0, ArticleBody::kColumnWidth, ArticleBody::kPlaceholderHeight });
    made->setTag(kPictureTag + index);
    made->setContentMode(ui::ContentMode::ScaleAspectFit);
    made->setClipsToBounds(true);
    m_view->addSubview(made);
    std::weak_ptr<ArticleBodyColumn> weak = weak_from_this();
    // A stored picture is decoded at most as wide as the column shows it (its size in points
    // stays the whole picture's, which the column's height is taken from).
    const ui::PixelSize column { int(std::ceil(ArticleBody::kColumnWidth * ui::Screen::main().scale())), ui::Image::MaxPixelSide };
    if (auto cached = ui::ImageCache::shared().imageFromMemoryOrDisk(address, column, ui::PixelFit::Fit)) {
        made->setImage(cached);
        made->setFrame({ ArticleBody::kPictureX, 0, ArticleBody::kColumnWidth, ArticleBody::pictureHeight(cached->size()) });
    } else {
        ui::WebImage::setImageWithURL(made, address, ui::Image::named("news_detail_pic"), [weak](std::shared_ptr<ui::Image> image) {
            if (auto self = weak.lock(); self && image)
                self->placeColumn(std::nullopt, true);
        });
    }
    made->setUserInteractionEnabled(true);
    auto tap = std::make_shared<ui::TapGestureRecognizer>();
    tap->addTarget(this, [weak, index](ui::GestureRecognizer&) {
        if (auto self = weak.lock(); self && self->onPictureTap)
            self->onPictureTap(index);
    });
    made->addGestureRecognizer(tap);
    return made;
}

std::shared_ptr<DetailTextView> ArticleBodyColumn::piece(const std::string& text, double width, double fontSize)
{
    auto made = std::make_shared<DetailTextView>(ui::Rect { 0, 0, width, 1 });
    made->setBackgroundColor(ui::Color::clearColor());
    made->setEditable(false);
    made->setDelegate(weak_from_this());
    made->originalString = ArticleMarkup::cleanBoundaries(text);
    auto styled = ArticleMarkup::style(made->originalString, fontSize, m_restyled);
    m_links.insert(m_links.end(), styled.links.begin(), styled.links.end());
    made->setAttributedText(std::make_shared<const ui::AttributedString>(std::move(styled.text)));
    return made;
}

void ArticleBodyColumn::restyle(double fontSize)
{
    // Restyling measures every piece whole.
    m_unfitted.clear();
    // The steps still to come style their pieces as the restyled ones.
    m_fontSize = fontSize;
    m_restyled = true;
    placeColumn(fontSize, false);
}

void ArticleBodyColumn::placeColumn(std::optional<double> fontSize, bool resizePictures, bool notify)
{
    std::vector<ArticleBody::Element> elements;
    std::vector<std::shared_ptr<ui::View>> views;
    // The chunks built so far, and the one under way when its block has begun.
    const size_t built = std::min(m_next, m_chunks.size());
    for (size_t i = 0; i < m_chunks.size() && i <= built; ++i) {
        const auto& block = m_blocks[i];
        if (i == built && !block)
            break;
        if (block) {
            // Without a new size the pieces stand where they were put.
            if (fontSize)
                placeBlockPieces(*block, fontSize);
            elements.push_back({ ArticleBody::Element::Kind::Block, block->frame().height() });
        } else {
            elements.push_back({ ArticleBody::isBlank(m_chunks[i]) ? ArticleBody::Element::Kind::None : ArticleBody::Element::Kind::Gap });
        }
        views.push_back(block);
        if (i + 1 == m_chunks.size())
            break;
        auto shown = picture(static_cast<int64_t>(i));
        if (!shown)
            continue;
        if (resizePictures) {
            const ui::Rect frame = shown->frame();
            shown->setFrame({ frame.minX(), frame.minY(), frame.width(), ArticleBody::pictureHeight(shownSize(*shown)) });
        }
        elements.push_back({ ArticleBody::Element::Kind::Picture, shown->frame().height() });
        views.push_back(shown);
    }
    placeViews(*m_view, views, elements);
    if (notify && onRelayout)
        onRelayout();
}

void ArticleBodyColumn::placeBlockPieces(ui::View& block, std::optional<double> fontSize)
{
    double y = 0;
    const size_t count = block.subviews().size();
    for (size_t k = 0; k < count; ++k) {
        auto piece = block.viewWithTag(kPieceTag + static_cast<int>(k));
        if (!piece)
            continue;
        if (auto text = std::dynamic_pointer_cast<DetailTextView>(piece); text && fontSize) {
            auto styled = ArticleMarkup::style(text->originalString, *fontSize, true);
            m_links.insert(m_links.end(), styled.links.begin(), styled.links.end());
            text->setAttributedText(std::make_shared<const ui::AttributedString>(std::move(styled.text)));
            fitHeight(*text);
        }
        const ui::Rect frame = piece->frame();
        piece->setFrame({ frame.minX(), y, frame.width(), frame.height() });
        y += frame.height();
    }
    const ui::Rect frame = block.frame();
    block.setFrame({ frame.minX(), frame.minY(), frame.width(), y });
}

bool ArticleBodyColumn::textView_shouldInteractWithURL_inRange(ui::TextView&, const std::string& url, ui::TextRange)
{
    auto entry = std::ranges::find(m_links, url, &ArticleMarkup::Link::t);
    if (entry != m_links.end() && onLink)
        onLink(*entry);
    return false;
}
