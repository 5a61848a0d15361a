/*
 * Checks how article text with inline marks becomes styled text and a list of links. The first
 * tests look at the finished result: which characters are bold, link or heading, and the exact
 * attributes behind them. The others take the helpers one at a time: the indent for a font size,
 * the trimming of a piece's ends, and two resolvers that strip marks and report positions in the
 * stripped text. Most are tables of input and expected output, so a new rule usually means a new
 * row.
 */
#include "News/Detail/ArticleMarkup.h"

#include <gtest/gtest.h>

using ArticleMarkup::Link;

namespace {

// One letter per UTF-16 unit for what the unit is drawn as: p plain, b bold, l link, h heading.
std::string kinds(const ui::AttributedString& text, double size)
{
    std::string result;
    for (size_t i = 0; i < text.length(); ++i) {
        const auto attributes = text.attributesAt(i);
        // Headings are told by their size, two points above the body, and tested first because
        // they are bold as well. An 'h' therefore does not say whether the unit also carries a
        // link.
        if (attributes.font && attributes.font->size == size + 2)
            result += 'h';
        else if (attributes.link)
            result += 'l';
        else if (attributes.font && attributes.font->bold)
            result += 'b';
        else
            result += 'p';
    }
    return result;
}

}

TEST(ArticleMarkup, MarkupBecomesStyledRuns)
{
    // Bold has separate opening and closing marks, while a heading or link opens and closes with
    // the same mark. An unclosed mark stays in the text as typed. A second [b] inside bold is
    // dropped: "a[b]b[b]c[/b]d" gives "abcd" with b and c bold. A link needs both "s" and "t"; "m"
    // may be absent and is then recorded as empty.
    const struct {
        const char* piece;
        const char* text;
        const char* kinds;
        std::vector<Link> links;
    } cases[] = {
        { "ab[b]cd[/b]ef", "abcdef", "ppbbpp", {} },
        { "[B]x[/B] and [b]y[/b]", "x and y", "bpppppb", {} },
        { "[b]open", "[b]open", "ppppppp", {} },
        { "a[b]b[b]c[/b]d", "abcd", "pbbp", {} },
        { "[h3]Top[h3]\nbody", "Top\nbody", "hhhppppp", {} },
        { "x[h3]unclosed", "x[h3]unclosed", "ppppppppppppp", {} },
        { R"(go [URL]{"s":"Name","t":"addr","m":"x"}[URL].)", "go Name.", "pppllllp", { { "Name", "addr", "x" } } },
        // Entries of one piece are recorded from its last link to its first.
        { R"([URL]{"s":"A","t":"1"}[URL]-[url]{"s":"B","t":"2"}[url])", "A-B", "lpl", { { "B", "2", "" }, { "A", "1", "" } } },
        { "a[URL]b", "a[URL]b", "ppppppp", {} },
        // Content that is no link keeps its words as plain text and records nothing.
        { "[URL]not json[URL]!", "not json!", "ppppppppp", {} },
        { R"([URL]{"s":"A"}[URL])", R"({"s":"A"})", "ppppppppp", {} },
        { R"([URL]["s","t"][URL])", R"(["s","t"])", "ppppppppp", {} },
        // A link inside bold and a heading around a link: the later stretch's style wins.
        { R"([b]x[URL]{"s":"L","t":"u"}[URL][/b])", "xL", "bl", { { "L", "u", "" } } },
        { R"([h3][URL]{"s":"L","t":"u"}[URL][h3])", "L", "h", { { "L", "u", "" } } },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.piece);
        auto styled = ArticleMarkup::style(c.piece, 17);
        EXPECT_EQ(styled.text.string(), c.text);
        EXPECT_EQ(kinds(styled.text, 17), c.kinds);
        EXPECT_EQ(styled.links, c.links);
    }
}

TEST(ArticleMarkup, EachStretchCarriesItsAttributes)
{
    // The result is "pbl", a line break and "h", so the units checked below are 0 for plain, 1 for
    // bold, 2 for the link and 4 for the heading.
    auto styled = ArticleMarkup::style(R"(p[b]b[/b][URL]{"s":"l","t":"addr"}[URL]
[h3]h[h3])", 20);
    const ui::ParagraphStyle shared { .lineSpacing = 6, .paragraphSpacing = 10, .alignment = ui::TextAlignment::Justified,
        .firstLineHeadIndent = 46 };
    const ui::Color grey = ui::Color::fromRGB255(77, 77, 77);
    const ui::TextAttributes plain { .font = ui::Font::systemFont(20), .foregroundColor = grey, .kern = 0.5, .paragraphStyle = shared };
    EXPECT_EQ(styled.text.attributesAt(0), plain);
    EXPECT_EQ(styled.text.attributesAt(1), (ui::TextAttributes { .font = ui::Font::boldSystemFont(20), .foregroundColor = grey,
                                                .kern = 0.5, .paragraphStyle = shared }));
    EXPECT_EQ(styled.text.attributesAt(2), (ui::TextAttributes { .font = ui::Font::systemFont(20),
                                                .foregroundColor = ui::Color::fromRGB255(232, 91, 79), .kern = 0.5, .link = "addr",
                                                .paragraphStyle = shared }));
    // A heading shares little with the body: it is 22 points for a body of 20, black,
    // left-aligned, and has neither kerning nor line spacing. The indent of 46 still follows the
    // body size.
    ui::TextAttributes heading { .font = ui::Font::boldSystemFont(22), .foregroundColor = ui::Color::blackColor(),
        .paragraphStyle = ui::ParagraphStyle { .paragraphSpacing = 10, .alignment = ui::TextAlignment::Left, .firstLineHeadIndent = 46 } };
    EXPECT_EQ(styled.text.attributesAt(4), heading);

    heading.paragraphStyle->alignment = ui::TextAlignment::Center;
    EXPECT_EQ(ArticleMarkup::style("[h3]h[h3]", 20, true).text.attributesAt(0), heading) << "restyled headings are centred";
}

TEST(ArticleMarkup, TheIndentFollowsTheFontSize)
{
    // The indent is not proportional to the size: 15 and 17 both give 36, while 14 gives 32.
    const std::pair<double, double> cases[] = { { 14, 32 }, { 17, 36 }, { 20, 46 }, { 23, 54 }, { 15, 36 } };
    for (auto [size, indent] : cases)
        EXPECT_EQ(ArticleMarkup::paragraphStyle(size).firstLineHeadIndent, indent) << size;
}

TEST(ArticleMarkup, BoundaryCleanUpRunsOnceInItsOrder)
{
    // The results fit one order at both ends: the bold mark, then "\n", then "\r", each removed at
    // most once. So "\n\rx" loses both characters, but "\r\nx" loses just the "\r", because the
    // "\n" was not in front when it was looked for.
    const std::pair<const char*, const char*> cases[] = {
        { "[/b]x[b]", "x" },
        { "[/b][/b]x", "[/b]x" },
        { "[/b]\nx", "x" },
        { "\n[/b]x", "[/b]x" }, // the leading "[/b]" is looked for before the line break
        { "\n\rx", "x" },
        { "\r\nx", "\nx" },
        { "x\r\n", "x" },
        { "x\n\r", "x\n" },
        { "\n\nx\n\n", "\nx\n" },
        { "x\n[b]", "x" },
    };
    for (auto [piece, cleaned] : cases)
        EXPECT_EQ(ArticleMarkup::cleanBoundaries(piece), cleaned) << piece;
}

TEST(ArticleMarkup, PureResolveOnOddAndEvenPartCounts)
{
    // Ranges are start and length in the text without marks: "x[b]yy[b]z" becomes "xyyz" with { 1,
    // 2 }. They do not count UTF-8 bytes, since 中 moves the start by one.
    const struct {
        const char* text;
        std::optional<std::vector<ui::TextRange>> ranges;
        const char* pure;
    } cases[] = {
        { "x[b]yy[b]z", std::vector<ui::TextRange> { { 1, 2 } }, "xyyz" },
        { "[b]a[b]b[b]cc[b]", std::vector<ui::TextRange> { { 0, 1 }, { 2, 2 } }, "abcc" },
        { "plain", std::vector<ui::TextRange> {}, "plain" },
        { "x[b]yy[b]z[b]w", std::nullopt, "xyyzw" }, // an unclosed mark resolves nothing
        { "中[b]文字[b]", std::vector<ui::TextRange> { { 1, 2 } }, "中文字" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        NSStringPureResolve resolver;
        EXPECT_EQ(resolver.findRange_resolvebasis(c.text, "[b]"), c.ranges);
        resolver.resolve_resolvebasis(c.text, "[b]");
        // Here an unclosed mark and a text without marks look alike, both with an empty array;
        // findRange_resolvebasis() tells them apart by returning nullopt for the first. The marks
        // are stripped either way.
        EXPECT_EQ(resolver.rangeArray, c.ranges.value_or(std::vector<ui::TextRange> {}));
        EXPECT_EQ(resolver.pureString, c.pure);
    }
}

TEST(ArticleMarkup, UrlResolveReplacesLinksByTheirWords)
{
    // Unlike the styled result, links are listed from first to last, with their place in the
    // stripped text: in "aNmbQ", "Nm" is { 1, 2 } and "Q" is { 4, 1 }. A third, unclosed mark
    // keeps even the valid link before it from being recorded.
    const struct {
        const char* text;
        const char* pure;
        std::vector<Link> links;
    } cases[] = {
        { "no links", "no links", {} },
        { R"(a[URL]{"s":"Nm","t":"u","m":"x"}[URL]b[URL]{"s":"Q","t":"v"}[URL])", "aNmbQ",
            { { "Nm", "u", "x", { 1, 2 } }, { "Q", "v", "", { 4, 1 } } } },
        { "a[URL]oops[URL]b", "aoopsb", {} },
        { R"(a[URL]{"s":"x","t":"u"}[URL]b[URL])", R"(a{"s":"x","t":"u"}b)", {} },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        NSStringUrlResolve resolver;
        resolver.resolve_resolvebasis(c.text, "[URL]");
        EXPECT_EQ(resolver.pureString, c.pure);
        EXPECT_EQ(resolver.urlArray, c.links);
    }
}
