#pragma once

#include "platform/gfx/Size.h"

#include <deque>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// The arithmetic of an article's body column, apart from its views: the text cut at its picture
// markers, each chunk's pieces, and where the text blocks and pictures stand. The column starts
// at y 10 and puts a gap of 10 after every text block and every picture.
namespace ArticleBody {

constexpr double kColumnWidth = 300;
constexpr double kTop = 10;
constexpr double kGap = 10;
constexpr double kPictureX = 10;
// A picture that has not arrived yet.
constexpr double kPlaceholderHeight = 255;
// The longest text view of a chunk, in UTF-16 units.
constexpr int kPieceLength = 1500;

// The text cut at every "[QOIMG]": chunk i is followed by picture i, except the last chunk.
std::vector<std::string> chunks(std::string_view text);

// What a chunk puts in the column.
struct Chunk {
    enum class Kind {
        None, // spaces only: nothing, not even a gap
        Gap, // empty once trimmed of white space and line breaks: only the gap
        Block, // a text block of `pieces`, each a text view
    };
    Kind kind = Kind::None;
    std::vector<std::string> pieces {};
};
// Whether the chunk holds nothing but spaces (" "): it adds nothing to the column.
bool isBlank(std::string_view chunk);
// "\n\r\n" becomes "\r", the ends are trimmed, and the rest is cut into pieces of at most 1500
// units, each but the last ending just before a line break.
Chunk prepare(std::string_view chunk);

// prepare's pieces a few at a time, for a chunk too long to cut at once in one turn: each call of
// `next` cuts a stretch of some thousands of units past the last piece given (more only for a
// character longer than that) and keeps the pieces that the rest of the chunk cannot change.
class PieceCutter {
public:
    explicit PieceCutter(std::string_view chunk);
    Chunk::Kind kind() const { return m_kind; }
    // The next piece, or none when every piece has been given.
    std::optional<std::string> next();

private:
    void cutMore();

    Chunk::Kind m_kind = Chunk::Kind::None;
    std::string m_text; // trimmed
    size_t m_offset = 0; // bytes of m_text given out as pieces or waiting in m_ready
    std::deque<std::string> m_ready;
};

// A picture shown 300 wide with its proportions: 300 × height / width in single precision; the
// placeholder height for a picture without a size.
double pictureHeight(ui::Size image);

// One element of the column and its height (ignored for a gap or nothing).
struct Element {
    enum class Kind { None, Gap, Block, Picture };
    Kind kind = Kind::None;
    double height = 0;
};
struct Column {
    std::vector<double> tops; // of each element (its y before the element, for None and Gap too)
    double height = 0; // the container's height
};
// Stacks the elements: a block adds its height + 10, a gap 10, a picture its height + 10 with
// the sum in single precision. The first layout and every later one (a picture arrived, the font
// changed) stack the same way, so a chunk of line breaks keeps its gap.
Column stack(const std::vector<Element>& elements);

}
