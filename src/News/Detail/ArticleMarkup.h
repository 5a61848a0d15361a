#pragma once

#include "platform/gfx/AttributedString.h"
#include "platform/gfx/ParagraphStyle.h"
#include "platform/gfx/TextRange.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

// The inline markup of an article's body text, read into styled text:
//   "[b]" … "[/b]"        bold
//   "[h3]" … "[h3]"       a heading (the same mark opens and closes)
//   "[URL]" {json} "[URL]" a link; the JSON object's "s" is shown, "t" opened, "m" carried along
// Marks match case-insensitively and in closed pairs only (the first opening mark with the first
// closing one after it); an unclosed mark stays in the text as it is.
namespace ArticleMarkup {

// One link of the body: the words shown, the address opened and the carried "m"; a resolver also
// records where the words stand in its resolved text.
struct Link {
    std::string s {};
    std::string t {};
    std::string m {};
    ui::TextRange range {};
    bool operator==(const Link&) const = default;
};

struct Styled {
    ui::AttributedString text;
    // In the order they were recorded: from the piece's last link to its first.
    std::vector<Link> links;
};

// The first-line indent of the body at a font size: 14 -> 32, 17 -> 36, 20 -> 46, 23 -> 54, any
// other size 36.
double headIndent(double size);
// The body's paragraph style at a font size: line spacing 6, justified, paragraph spacing 10.
ui::ParagraphStyle paragraphStyle(double size);

// A piece's ends tidied before it is styled, each step at most once and in this order: a leading
// "[/b]", a trailing "[b]", a leading "\n", a leading "\r", a trailing "\n", a trailing "\r".
std::string cleanBoundaries(std::string_view piece);

// The styled text of a cleaned piece at a font size: plain text in RGB(77,77,77) kerned 0.5; bold
// stretches in the bold font; links in RGB(232,91,79) carrying their address; headings bold at
// size + 2 in black, unkerned, aligned left or (a restyling) centred. A link whose content is not
// a JSON object with the texts "s" and "t" loses its marks and keeps its content as plain text.
Styled style(std::string_view piece, double size, bool centredHeadings = false);

// The link content "s", "t" (texts) and "m" of a JSON object; nothing for anything else.
std::optional<Link> readLink(std::string_view json);

}

// A text with one mark that both opens and closes, resolved into the stretches between pairs.
class NSStringPureResolve {
public:
    virtual ~NSStringPureResolve() = default;

    // The stretches between the 1st and 2nd, the 3rd and 4th … marks, measured in the text with
    // every mark removed; nothing for an unclosed mark (an odd number of marks; `pureString` is
    // then the text without its marks).
    std::optional<std::vector<ui::TextRange>> findRange_resolvebasis(std::string_view text, std::string_view mark);
    // rangeArray from findRange_resolvebasis, pureString the text without its marks.
    virtual void resolve_resolvebasis(std::string_view text, std::string_view mark);

    std::vector<ui::TextRange> rangeArray;
    std::string pureString;
};

// Resolves "[URL]" pairs: each link becomes its shown words, and urlArray records every link with
// where its words stand in pureString.
class NSStringUrlResolve : public NSStringPureResolve {
public:
    void resolve_resolvebasis(std::string_view text, std::string_view mark) override;

    std::vector<ArticleMarkup::Link> urlArray;
};
