/*
 * Turns article text with inline marks into styled text and link records. style sets the whole
 * piece in the body look, then replaces bold, link and heading pairs in three passes, each working
 * on the text the pass before left behind. The two resolver classes work on plain strings: they
 * split at one mark, treat every second part as marked and leave the result in pureString. Ranges
 * are handed out in UTF-16 units, not bytes, through Text::length.
 */
#include "News/Detail/ArticleMarkup.h"

#include "platform/base/Json.h"
#include "platform/base/Text.h"
#include "platform/gfx/Color.h"

#include <nlohmann/json.hpp>

namespace ArticleMarkup {

namespace {

using base::Text;

constexpr std::string_view kBoldOpen = "[b]";
constexpr std::string_view kBoldClose = "[/b]";
// Links and headings open and close with the same mark, so pairs go by order: the first mark with
// the second, the third with the fourth, and an odd last one stays in the text.
constexpr std::string_view kLink = "[URL]";
constexpr std::string_view kHeading = "[h3]";

ui::Color bodyColor() { return ui::Color::fromRGB255(77, 77, 77); }
ui::Color linkColor() { return ui::Color::fromRGB255(232, 91, 79); }

// A closed pair in the text, in bytes: the whole match and what lies between its marks.
struct Match {
    size_t begin;
    size_t end;
    size_t innerBegin;
    size_t innerEnd;
};

// Every closed pair from left to right, marks compared without case; after a match the search
// goes on behind it, so an opening mark without a closing one after it ends the search.
std::vector<Match> pairs(std::string_view text, std::string_view open, std::string_view close)
{
    // Offsets found in the lowered copy are applied to the original text, so lowercase must keep
    // the byte length.
    const std::string lower = Text::lowercase(text);
    const std::string lowerOpen = Text::lowercase(open);
    const std::string lowerClose = Text::lowercase(close);
    std::vector<Match> found;
    size_t from = 0;
    while (true) {
        size_t begin = lower.find(lowerOpen, from);
        if (begin == std::string::npos)
            break;
        // The search starts behind the opening mark; otherwise a mark that also closes would match
        // itself.
        size_t closeAt = lower.find(lowerClose, begin + open.size());
        if (closeAt == std::string::npos)
            break;
        found.push_back({ begin, closeAt + close.size(), begin + open.size(), closeAt });
        from = closeAt + close.size();
    }
    return found;
}

// The text with every mark removed, compared without case.
std::string withoutMarks(std::string_view text, std::initializer_list<std::string_view> marks)
{
    std::string result(text);
    for (std::string_view mark : marks) {
        const std::string lowerMark = Text::lowercase(mark);
        std::string lower = Text::lowercase(result);
        std::string kept;
        size_t from = 0;
        for (size_t at = lower.find(lowerMark); at != std::string::npos; at = lower.find(lowerMark, from)) {
            kept.append(result, from, at - from);
            from = at + mark.size();
        }
        kept.append(result, from);
        result = std::move(kept);
    }
    return result;
}

// The UTF-16 range of the bytes [begin, end) of the text.
ui::TextRange unitRange(std::string_view text, size_t begin, size_t end)
{
    // In "é[b]x[/b]" the pair starts at byte 2 but at unit 1, and is 8 units long.
    const size_t location = Text::length(text.substr(0, begin));
    return { location, Text::length(text.substr(begin, end - begin)) };
}

// Replaces every closed pair, from the last to the first, by what `replace` makes of its match.
template<typename Replace>
void replacePairs(ui::AttributedString& styled, std::string_view open, std::string_view close, Replace replace)
{
    // The matches are offsets into this copy. Going from last to first keeps them valid in styled,
    // since a replacement shifts only what lies behind its own start.
    const std::string text = styled.string();
    const auto found = pairs(text, open, close);
    for (auto match = found.rbegin(); match != found.rend(); ++match) {
        std::string_view whole = std::string_view(text).substr(match->begin, match->end - match->begin);
        styled.replaceCharacters(unitRange(text, match->begin, match->end), replace(whole));
    }
}

}

double headIndent(double size)
{
    if (size == 14)
        return 32;
    if (size == 20)
        return 46;
    if (size == 23)
        return 54;
    return 36;
}

ui::ParagraphStyle paragraphStyle(double size)
{
    return { .lineSpacing = 6, .paragraphSpacing = 10, .alignment = ui::TextAlignment::Justified,
        .firstLineHeadIndent = headIndent(size), .lineBreakMode = ui::LineBreakMode::WordWrap };
}

std::string cleanBoundaries(std::string_view piece)
{
    auto dropPrefix = [&](std::string_view prefix) {
        if (piece.starts_with(prefix))
            piece.remove_prefix(prefix.size());
    };
    auto dropSuffix = [&](std::string_view suffix) {
        if (piece.ends_with(suffix))
            piece.remove_suffix(suffix.size());
    };
    // Bold marks go first to bare the line ends next to them: "[/b]\nText[b]" becomes "Text". At
    // most one of each is removed per side, so "\n\nText" keeps one line end. At the end \n goes
    // before \r, which takes a closing "\r\n" away whole.
    dropPrefix(kBoldClose);
    dropSuffix(kBoldOpen);
    dropPrefix("\n");
    dropPrefix("\r");
    dropSuffix("\n");
    dropSuffix("\r");
    return std::string(piece);
}

std::optional<Link> readLink(std::string_view json)
{
    auto object = base::Json::parseObject(json);
    if (!object)
        return std::nullopt;
    auto s = object->find("s");
    auto t = object->find("t");
    if (s == object->end() || t == object->end() || !s->is_string() || !t->is_string())
        return std::nullopt;
    Link link { .s = s->get<std::string>(), .t = t->get<std::string>() };
    auto m = object->find("m");
    if (m != object->end() && m->is_string())
        link.m = m->get<std::string>();
    return link;
}

Styled style(std::string_view piece, double size, bool centredHeadings)
{
    const ui::ParagraphStyle shared = paragraphStyle(size);
    const ui::TextAttributes plain { .font = ui::Font::systemFont(size), .foregroundColor = bodyColor(), .kern = 0.5,
        .paragraphStyle = shared };
    ui::TextAttributes bold = plain;
    bold.font = ui::Font::boldSystemFont(size);
    ui::TextAttributes heading { .font = ui::Font::boldSystemFont(size + 2), .foregroundColor = ui::Color::blackColor(),
        .paragraphStyle = ui::ParagraphStyle { .lineSpacing = 0, .paragraphSpacing = shared.paragraphSpacing,
            .alignment = centredHeadings ? ui::TextAlignment::Center : ui::TextAlignment::Left,
            .firstLineHeadIndent = shared.firstLineHeadIndent } };

    Styled result { ui::AttributedString(std::string(piece), plain), {} };
    // Each pass builds its replacement from bare text, so a later pass drops the styling an
    // earlier one gave: bold words inside a heading take the heading font, and a link there keeps
    // its words but loses its link attribute, though its record stays in links.
    replacePairs(result.text, kBoldOpen, kBoldClose, [&](std::string_view whole) {
        return ui::AttributedString(withoutMarks(whole, { kBoldOpen, kBoldClose }), bold);
    });
    // Pairs are replaced from the last to the first, so links holds the last link of the text
    // first.
    replacePairs(result.text, kLink, kLink, [&](std::string_view whole) {
        const std::string content = withoutMarks(whole, { kLink });
        auto link = readLink(content);
        if (!link)
            return ui::AttributedString(content, plain);
        ui::TextAttributes linked = plain;
        linked.foregroundColor = linkColor();
        // Copied before the record moves into links; the shown words are then read from the stored
        // record.
        linked.link = link->t;
        result.links.push_back(std::move(*link));
        return ui::AttributedString(result.links.back().s, linked);
    });
    replacePairs(result.text, kHeading, kHeading, [&](std::string_view whole) {
        return ui::AttributedString(withoutMarks(whole, { kHeading }), heading);
    });
    return result;
}

}

std::optional<std::vector<ui::TextRange>> NSStringPureResolve::findRange_resolvebasis(std::string_view text, std::string_view mark)
{
    // Parts at odd places lie between two marks, so an even number of parts means a mark without a
    // partner. For "ab#cd#e" with "#" the parts are ab, cd and e, and the one range is 2 with
    // length 2, counted in the text without marks.
    const auto parts = base::Text::split(text, mark);
    if (parts.size() % 2 == 0) {
        pureString = base::Text::replaceAll(text, mark, "");
        return std::nullopt;
    }
    std::vector<ui::TextRange> ranges;
    size_t location = 0;
    for (size_t k = 0; k + 1 < parts.size(); k += 2) {
        location += base::Text::length(parts[k]);
        const size_t length = base::Text::length(parts[k + 1]);
        ranges.push_back({ location, length });
        location += length;
    }
    return ranges;
}

void NSStringPureResolve::resolve_resolvebasis(std::string_view text, std::string_view mark)
{
    rangeArray = findRange_resolvebasis(text, mark).value_or(std::vector<ui::TextRange> {});
    pureString = base::Text::replaceAll(text, mark, "");
}

void NSStringUrlResolve::resolve_resolvebasis(std::string_view text, std::string_view mark)
{
    urlArray.clear();
    NSStringPureResolve::resolve_resolvebasis(text, mark);
    if (rangeArray.empty())
        return;
    // Each pair becomes its shown words; content that is no link stays as plain text.
    const auto parts = base::Text::split(text, mark);
    std::string resolved;
    size_t position = 0;
    for (size_t k = 0; k + 1 < parts.size(); k += 2) {
        resolved += parts[k];
        position += base::Text::length(parts[k]);
        std::string shown = parts[k + 1];
        if (auto link = ArticleMarkup::readLink(parts[k + 1])) {
            shown = link->s;
            // With "Go " before a link whose s is "here" and " now" after it, the range is 3 with
            // length 4 and the text "Go here now". It is measured here because the base class's
            // ranges count the raw content between the marks.
            link->range = { position, base::Text::length(shown) };
            urlArray.push_back(std::move(*link));
        }
        resolved += shown;
        position += base::Text::length(shown);
    }
    // The number of parts is odd here, so the loop stops before the last one, the text behind the
    // final mark.
    resolved += parts.back();
    pureString = std::move(resolved);
}
