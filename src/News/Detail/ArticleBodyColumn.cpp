#include "News/Detail/ArticleBodyColumn.h"

#include "Model/Entity/NewsDetailUnit.h"
#include "News/Detail/ArticleBody.h"
#include "News/Detail/DetailTextView.h"
#include "platform/gfx/Image.h"
#include "platform/ui/ImageCache.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Screen.h"
#include "platform/ui/TapGestureRecognizer.h"
#include "platform/ui/WebImage.h"

#include <algorithm>
#include <cmath>
#include <limits>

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

ArticleBody::Element::Kind elementOf(ArticleBody::Chunk::Kind kind)
{
    return kind == ArticleBody::Chunk::Kind::None ? ArticleBody::Element::Kind::None : ArticleBody::Element::Kind::Gap;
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
    return std::dynamic_pointer_cast<ui::ImageView>(m_view->viewWithTag(kPictureTag + static_cast<int>(index)));
}

void ArticleBodyColumn::build(const NewsDetailUnit& article, double fontSize)
{
    for (const auto& child : std::vector(m_view->subviews()))
        child->removeFromSuperview();
    m_chunks = ArticleBody::chunks(article.text);
    std::vector<ArticleBody::Element> elements;
    std::vector<std::shared_ptr<ui::View>> views;
    for (size_t i = 0; i < m_chunks.size(); ++i) {
        const auto chunk = ArticleBody::prepare(m_chunks[i]);
        auto block = chunk.kind == ArticleBody::Chunk::Kind::Block ? blockOfPieces(chunk.pieces, static_cast<int>(i), fontSize) : nullptr;
        if (block) {
            m_view->addSubview(block);
            elements.push_back({ ArticleBody::Element::Kind::Block, block->frame().height() });
        } else {
            elements.push_back({ elementOf(chunk.kind) });
        }
        views.push_back(block);
        if (i + 1 == m_chunks.size())
            break;
        auto address = pictureAddress(article, i);
        if (!address)
            continue; // a marker without a picture address shows nothing
        auto made = makePicture(*address, static_cast<int>(i));
        elements.push_back({ ArticleBody::Element::Kind::Picture, made->frame().height() });
        views.push_back(made);
    }
    placeViews(*m_view, views, elements);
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

std::shared_ptr<ui::View> ArticleBodyColumn::blockOfPieces(const std::vector<std::string>& pieces, int index, double fontSize)
{
    auto block = std::make_shared<ui::View>(ui::Rect { 10, 0, ArticleBody::kColumnWidth, 100 });
    block->setBackgroundColor(ui::Color::clearColor());
    block->setTag(kBlockTag + index);
    double y = 0;
    for (size_t j = 0; j < pieces.size(); ++j) {
        auto text = piece(pieces[j], block->frame().width(), fontSize);
        block->addSubview(text);
        fitHeight(*text);
        const ui::Rect frame = text->frame();
        text->setFrame({ frame.minX(), y, frame.width(), frame.height() });
        text->setTag(kPieceTag + static_cast<int>(j));
        y += frame.height();
    }
    const ui::Rect frame = block->frame();
    block->setFrame({ frame.minX(), frame.minY(), frame.width(), y });
    return block;
}

std::shared_ptr<DetailTextView> ArticleBodyColumn::piece(const std::string& text, double width, double fontSize)
{
    auto made = std::make_shared<DetailTextView>(ui::Rect { 0, 0, width, 1 });
    made->setBackgroundColor(ui::Color::clearColor());
    made->setEditable(false);
    made->setDelegate(weak_from_this());
    made->originalString = ArticleMarkup::cleanBoundaries(text);
    auto styled = ArticleMarkup::style(made->originalString, fontSize);
    m_links.insert(m_links.end(), styled.links.begin(), styled.links.end());
    made->setAttributedText(std::make_shared<const ui::AttributedString>(std::move(styled.text)));
    return made;
}

void ArticleBodyColumn::restyle(double fontSize)
{
    placeColumn(fontSize, false);
}

void ArticleBodyColumn::placeColumn(std::optional<double> fontSize, bool resizePictures)
{
    std::vector<ArticleBody::Element> elements;
    std::vector<std::shared_ptr<ui::View>> views;
    for (size_t i = 0; i < m_chunks.size(); ++i) {
        auto block = m_view->viewWithTag(kBlockTag + static_cast<int>(i));
        if (block) {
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
    if (onRelayout)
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
