#pragma once

#include "News/Detail/ArticleBody.h"
#include "News/Detail/ArticleMarkup.h"
#include "platform/base/RunLoop.h"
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
// A long article is built in steps, from the top: `build` makes the first stretch of the column
// (more than a screen) at once and each later turn of the main loop the next, each step stopping
// once it has styled and measured kStepUnits of text; the column grows at its end and tells
// onRelayout after each step. The first step measures its pieces only down to the screen's
// bottom (their first paragraphs) and the second measures them whole before it adds more.
// Once the last step has run the column is what one pass would make.
//
// The article screen owns one and hears it through the closures below.
class ArticleBodyColumn : public ui::TextViewDelegate
    , public std::enable_shared_from_this<ArticleBodyColumn> {
public:
    // Body picture i carries this tag + i.
    static constexpr int kPictureTag = 2000;
    // The text (UTF-16 units) after which a step of the build stops: a step makes one text view
    // of up to 1500 units, or a few shorter ones; a picture counts as kPictureUnits.
    static constexpr size_t kStepUnits = 1200;
    static constexpr size_t kPictureUnits = 500;
    // The first step measures a piece from this many units of its text, doubled until its first
    // paragraphs reach the screen's bottom.
    static constexpr size_t kShownUnits = 500;

    static std::shared_ptr<ArticleBodyColumn> create(double width);

    // The column; its height is the body's.
    const std::shared_ptr<ui::View>& view() const { return m_view; }

    // A body picture was tapped.
    std::function<void(int64_t index)> onPictureTap;
    // A link in the text was tapped.
    std::function<void(const ArticleMarkup::Link& link)> onLink;
    // The column was laid out again with another height.
    std::function<void()> onRelayout;

    // The article's text cut at its picture markers, each chunk a block followed by its picture:
    // the first step now, the others in later turns (a new build drops the old one's steps).
    void build(const NewsDetailUnit& article, double fontSize);
    // Whether steps of the build are still to run (pieces to add, or to measure whole).
    bool building() const { return m_next < m_chunks.size() || !m_unfitted.empty(); }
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
    // Builds the column on from where the last step stopped, about kStepUnits of it, and lays the
    // column out; the next step is scheduled while some is left.
    void buildStep(bool first);
    // The next piece of chunk m_next in its block (made with the chunk's first piece), below the
    // pieces before it; its length in UTF-16 units.
    // `first`: measured only as far as the screen shows it (m_unfitted).
    size_t addPiece(const std::string& text, bool first);
    std::shared_ptr<DetailTextView> piece(const std::string& text, double width, double fontSize);
    std::shared_ptr<ui::ImageView> makePicture(const std::string& address, int index);
    // Places the blocks and pictures; `fontSize` restyles the text first, `resizePictures` gives
    // each picture the height of its present proportions.
    void placeColumn(std::optional<double> fontSize, bool resizePictures, bool notify = true);
    void placeBlockPieces(ui::View& block, std::optional<double> fontSize);

    std::shared_ptr<ui::View> m_view;
    std::vector<std::string> m_chunks;
    std::vector<ArticleMarkup::Link> m_links;
    // Each chunk's text block and the picture after it, once built (null for none).
    std::vector<std::shared_ptr<ui::View>> m_blocks;
    std::vector<std::shared_ptr<ui::ImageView>> m_pictures;
    // The build under way: the picture after each chunk (none for a marker without an address),
    // the chunk being built, its pieces as they are cut and how many of them are in its block.
    std::vector<std::optional<std::string>> m_pictureAddresses;
    size_t m_next = 0;
    std::optional<ArticleBody::PieceCutter> m_cutter;
    size_t m_nextPiece = 0;
    double m_fontSize = 0;
    bool m_restyled = false; // headings centred, as a restyling styles them
    // Pieces of the first step measured only as far as the screen shows them.
    std::vector<std::shared_ptr<DetailTextView>> m_unfitted;
    base::TaskHandle m_step;
};
