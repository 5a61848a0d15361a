#pragma once

#include "News/Detail/ArticleMarkup.h"
#include "platform/ui/TextView.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class DetailTextView;
class NewsDetailUnit;

namespace ui {
class ImageView;
class View;
}

// The article's body: a column of text blocks, one text view per piece of styled markup, with the
// article's pictures between them, laid out by ArticleBody in one view that the article table
// shows as its body row. A picture that arrives, or a new font size, lays the column out again.
//
// The article screen owns one and hears it through the closures below.
class ArticleBodyColumn : public ui::TextViewDelegate
    , public std::enable_shared_from_this<ArticleBodyColumn> {
public:
    // Body picture i carries this tag + i.
    static constexpr int kPictureTag = 2000;

    static std::shared_ptr<ArticleBodyColumn> create(double width);

    // The column; its height is the body's.
    const std::shared_ptr<ui::View>& view() const { return m_view; }

    // A body picture was tapped.
    std::function<void(int64_t index)> onPictureTap;
    // A link in the text was tapped.
    std::function<void(const ArticleMarkup::Link& link)> onLink;
    // The column was laid out again with another height.
    std::function<void()> onRelayout;

    // The article's text cut at its picture markers, each chunk a block followed by its picture.
    void build(const NewsDetailUnit& article, double fontSize);
    // Every text view styled at `fontSize` and the column laid out again.
    void restyle(double fontSize);

    // Picture `index` of the body (tag 2000 + index); null when there is none.
    std::shared_ptr<ui::ImageView> picture(int64_t index) const;
    // The chunks of the text between its picture markers.
    const std::vector<std::string>& chunks() const { return m_chunks; }
    // Every link drawn, oldest first.
    const std::vector<ArticleMarkup::Link>& links() const { return m_links; }

    bool textViewShouldBeginEditing(ui::TextView&) override { return false; }
    // A tapped link goes to onLink; the text view never opens it itself.
    bool textView_shouldInteractWithURL_inRange(ui::TextView&, const std::string& url, ui::TextRange) override;

private:
    explicit ArticleBodyColumn(double width);
    // A text block of chunk `index`'s pieces, one text view each, stacked without gaps.
    std::shared_ptr<ui::View> blockOfPieces(const std::vector<std::string>& pieces, int index, double fontSize);
    std::shared_ptr<DetailTextView> piece(const std::string& text, double width, double fontSize);
    std::shared_ptr<ui::ImageView> makePicture(const std::string& address, int index);
    // Places the blocks and pictures; `fontSize` restyles the text first, `resizePictures` gives
    // each picture the height of its present proportions.
    void placeColumn(std::optional<double> fontSize, bool resizePictures);
    void placeBlockPieces(ui::View& block, std::optional<double> fontSize);

    std::shared_ptr<ui::View> m_view;
    std::vector<std::string> m_chunks;
    std::vector<ArticleMarkup::Link> m_links;
};
