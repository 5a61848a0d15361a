/*
 * Checks text measurement through Pango against the real fonts, and in places against a second,
 * deterministic measurer. Most tests lay out Chinese or mixed text at a chosen width and compare
 * heights, line boxes or line contents with figures derived from the font size, since a full-width
 * character is as wide as the font size and a line is 1.2 times as high. Others compare pairs of
 * texts that must measure or draw alike, and the last maps characters to boxes and points back to
 * characters. Small tolerances absorb the rounding to Pango's units.
 */
#include "platform/gfx/DeterministicTextMeasurer.h"
#include "platform/gfx/ImageSurface.h"
#include "platform/gfx/Painter.h"
#include "platform/gfx/PangoText.h"
#include "platform/gfx/PangoTextMeasurer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <optional>
#include <string>
#include <vector>

using namespace ui;

namespace {

const Font body = Font::systemFont(17);

// The text of each line of a layout.
std::vector<std::string> linesOf(PangoLayout* layout)
{
    // A line's start and length count bytes in the layout's UTF-8 text, not characters. Text and
    // line list belong to the layout, so neither is freed here and the lines are copied out.
    const char* text = pango_layout_get_text(layout);
    std::vector<std::string> lines;
    for (GSList* l = pango_layout_get_lines_readonly(layout); l; l = l->next) {
        auto* line = static_cast<PangoLayoutLine*>(l->data);
        lines.emplace_back(text + line->start_index, size_t(line->length));
    }
    return lines;
}

std::string repeat(std::string_view piece, int times)
{
    std::string text;
    for (int i = 0; i < times; ++i)
        text += piece;
    return text;
}

// What `draw` paints on a transparent 160 x 60 picture, as PNG bytes.
std::string drawing(const std::function<void(Painter&)>& draw)
{
    // Equal pictures are recognised by equal PNG bytes, so callers can compare two drawings as
    // strings.
    cairo_surface_t* surface = ImageSurface::create(160, 60);
    cairo_t* cr = cairo_create(surface);
    {
        // The painter works on `cr`, so its scope closes before the context is destroyed. The
        // surface is then flushed, because cairo may hold back drawing until its pixels are to be
        // read directly, and destroyed only after the bytes are taken.
        Painter painter(cr);
        draw(painter);
    }
    cairo_destroy(cr);
    cairo_surface_flush(surface);
    std::string png = ImageSurface::toImage(surface, { 160, 60 }, 1)->pngData();
    cairo_surface_destroy(surface);
    return png;
}

// googletest builds a new fixture for each test, so measurer and context are not shared between
// tests. The context is for tests that look into a layout themselves.
struct PangoFixture : ::testing::Test {
    PangoTextMeasurer measurer;
    GObjectPtr<PangoContext> context { PangoText::createContext() };
};

}

// Pango substitutes another face without an error when a family is missing, so the test asks the
// loaded font to describe itself instead of trusting the description it passed in. "Helvetica
// Bold" also shows that a weight within the name is carried over to the substitute.
TEST_F(PangoFixture, FamiliesResolveToThePinnedFaces)
{
    struct Case {
        Font font;
        const char* family;
        PangoWeight weight;
    };
    const Case cases[] = {
        { Font::systemFont(17), "Noto Sans CJK SC", PANGO_WEIGHT_NORMAL },
        { Font::named("Helvetica Bold", 17), "Noto Sans CJK SC", PANGO_WEIGHT_BOLD },
        { Font::named("Helvetica Neue", 11), "Noto Sans CJK SC", PANGO_WEIGHT_NORMAL },
        { Font::named("Georgia", 40), "Noto Serif CJK SC", PANGO_WEIGHT_NORMAL },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.font.familyName);
        // Both calls hand over ownership, of a font reference and of a new description, so each
        // result goes into an owning pointer.
        GObjectPtr<PangoFont> font(pango_context_load_font(context.get(), PangoText::fontDescription(c.font).get()));
        ASSERT_TRUE(font);
        FontDescriptionPtr loaded(pango_font_describe(font.get()));
        EXPECT_STREQ(pango_font_description_get_family(loaded.get()), c.family);
        EXPECT_EQ(pango_font_description_get_weight(loaded.get()), c.weight);
    }
}

TEST_F(PangoFixture, OnlyThePinnedFontsAreKnown)
{
    PangoFontFamily** families = nullptr;
    int count = 0;
    pango_font_map_list_families(PangoText::fontMap(), &families, &count);
    std::vector<std::string> names;
    for (int i = 0; i < count; ++i)
        names.emplace_back(pango_font_family_get_name(families[i]));
    // Only the array is the caller's to free; the families belong to the font map. Their names
    // have been copied by now.
    g_free(families);
    EXPECT_NE(std::find(names.begin(), names.end(), "Noto Sans CJK SC"), names.end());
    EXPECT_NE(std::find(names.begin(), names.end(), "Noto Serif CJK SC"), names.end());
    // Besides Pango's generic names, only the faces of fonts-noto-cjk.
    for (const auto& name : names) {
        if (name != "Sans" && name != "Serif" && name != "Monospace" && name != "System-ui") {
            EXPECT_NE(name.find("CJK"), std::string::npos) << name;
        }
    }
}

TEST_F(PangoFixture, ChineseWrapsBetweenCharacters)
{
    double character = measurer.widthOfLine("中", body);
    EXPECT_NEAR(character, 17, 0.01); // a full-width character is as wide as the font size
    EXPECT_NEAR(measurer.widthOfLine("中文字", body), 3 * character, 0.01);

    // At 4.5 characters, 76.5 points, four characters fit and the fifth does not, so ten
    // characters break as 4 + 4 + 2. The half character keeps rounding from deciding the break.
    auto layout = PangoText::layoutText(context.get(), "新闻客户端的文字排版", body, 4.5 * character);
    EXPECT_EQ(linesOf(layout.get()), (std::vector<std::string> { "新闻客户", "端的文字", "排版" }));
    EXPECT_NEAR(measurer.heightOfText("新闻客户端的文字排版", body, 4.5 * character), 3 * measurer.lineHeight(body), 0.01);
}

TEST_F(PangoFixture, ALongWordWrapsAtAWordBoundary)
{
    const std::string text = "read internationalization";
    double word = measurer.widthOfLine("internationalization", body);
    double whole = measurer.widthOfLine(text, body);
    // One point more than the long word lets it fit on a line of its own, and this check makes
    // sure that the whole text does not fit, so a break has to happen. The space stays at the end
    // of the first line.
    ASSERT_LT(word + 1, whole);

    auto layout = PangoText::layoutText(context.get(), text, body, word + 1);
    EXPECT_EQ(linesOf(layout.get()), (std::vector<std::string> { "read ", "internationalization" }));

    // Narrower than the word itself, the word breaks between its letters.
    auto narrow = PangoText::layoutText(context.get(), "internationalization", body, word / 2);
    EXPECT_GE(linesOf(narrow.get()).size(), 2u);
}

TEST_F(PangoFixture, HeightsGrowWithTextAndShrinkWithWidth)
{
    double line = measurer.lineHeight(body);
    EXPECT_GT(line, body.size);
    EXPECT_LT(line, 2 * body.size);

    double previous = 0;
    // At 17 points a character, 15 fit into 270, so these counts of two-character pieces make 1,
    // 3, 6, 11 and 22 lines. Neighbouring counts must differ by a whole line for the strict
    // comparison to hold.
    for (int n : { 5, 20, 40, 80, 160 }) {
        double height = measurer.heightOfText(repeat("新闻", n), body, 270);
        EXPECT_GT(height, previous) << n;
        previous = height;
    }
    std::string text = repeat("新闻", 80);
    previous = 1e9;
    // The same 160 characters take 32, 15, 11, 7 and 2 lines at these widths, so each step removes
    // at least one line; unlimited width then leaves one.
    for (double width : { 100.0, 200.0, 270.0, 400.0, 2000.0 }) {
        double height = measurer.heightOfText(text, body, width);
        EXPECT_LT(height, previous) << width;
        previous = height;
    }
    EXPECT_NEAR(measurer.heightOfText(text, body, TextMeasurer::unlimited), line, 0.01);
    EXPECT_GT(measurer.heightOfText("新闻", Font::systemFont(23), 270), measurer.heightOfText("新闻", body, 270));
}

TEST_F(PangoFixture, LinesAreAsHighAsThePhoneMakesThemInBothMeasurers)
{
    DeterministicTextMeasurer deterministic;
    const Font fonts[] = { Font::systemFont(15), Font::systemFont(17), Font::boldSystemFont(17), Font::named("Georgia", 15) };
    for (const Font& font : fonts) {
        SCOPED_TRACE(font.size);
        EXPECT_NEAR(measurer.lineHeight(font), 1.2 * font.size, 0.01);
        EXPECT_NEAR(deterministic.lineHeight(font), 1.2 * font.size, 0.01);
        // Plain and attributed text, an empty line among others, with the paragraph's spacing on top.
        EXPECT_NEAR(measurer.heightOfText("头条\n\n新闻", font, 300), 3 * 1.2 * font.size, 0.01);
        // Each paragraph is a single line, so the line spacing of 5 never applies, while the
        // paragraph spacing of 2 counts at the two joints between three paragraphs. The empty line
        // in the middle is as high as the others.
        AttributedString spaced("头条\n\n新闻", { .font = font, .paragraphStyle = ParagraphStyle { .lineSpacing = 5, .paragraphSpacing = 2 } });
        EXPECT_NEAR(measurer.heightOfAttributedString(spaced, 300), 3 * 1.2 * font.size + 2 * 2, 0.01);
        // An empty attributed string has no height at all, unlike an empty line within a text.
        EXPECT_NEAR(measurer.heightOfAttributedString(AttributedString("", { .font = font }), 300), 0, 0.01);
    }
    // The glyphs still lie within their line: ink drawn in a 15-pt line stays inside its box.
    auto layout = PangoText::layoutText(context.get(), "头条新闻", Font::systemFont(15), TextMeasurer::unlimited);
    PangoRectangle ink;
    PangoRectangle logical;
    pango_layout_get_extents(layout.get(), &ink, &logical);
    // Extents are in Pango units, PANGO_SCALE to the point, so the ink may overshoot its line by
    // one point at most.
    EXPECT_GE(ink.y, logical.y - PANGO_SCALE);
    EXPECT_LE(ink.y + ink.height, logical.y + logical.height + PANGO_SCALE);
}

TEST_F(PangoFixture, AttributedTextTakesItsParagraphStyles)
{
    Font font = Font::systemFont(13);
    std::string paragraph = repeat("摘要文字", 10); // 40 characters: three lines at 200
    AttributedString plain(paragraph, { .font = font });
    // At 13 points a character, 15 fit into 200, so 40 characters make lines of 15, 15 and 10.
    double lines = measurer.heightOfAttributedString(plain, 200);
    EXPECT_NEAR(lines, 3 * measurer.lineHeight(font), 0.01);
    EXPECT_NEAR(lines, measurer.heightOfText(paragraph, font, 200), 0.01);

    AttributedString spaced(paragraph, { .font = font, .paragraphStyle = ParagraphStyle { .lineSpacing = 3 } });
    // Line spacing goes between lines and not after the last: two gaps for three lines.
    EXPECT_NEAR(measurer.heightOfAttributedString(spaced, 200), lines + 2 * 3, 0.01);

    AttributedString two(paragraph + "\n" + paragraph,
        { .font = font, .paragraphStyle = ParagraphStyle { .lineSpacing = 6, .paragraphSpacing = 10, .alignment = TextAlignment::Justified } });
    // Each paragraph brings its three lines and two gaps of 6; the joint between them takes the
    // paragraph spacing of 10 in place of the line spacing, not on top of it. Justified alignment
    // must not alter the height.
    EXPECT_NEAR(measurer.heightOfAttributedString(two, 200), 2 * (lines + 2 * 6) + 10, 0.01);

    // A first-line indent pushes a paragraph that just fits onto another line.
    std::string fits = repeat("中", 10);
    // Ten characters take 130 of the 140 points; with an indent of 26 they would need 156, so the
    // last ones move to a second line.
    AttributedString indented(fits, { .font = font, .paragraphStyle = ParagraphStyle { .firstLineHeadIndent = 26 } });
    EXPECT_NEAR(measurer.heightOfAttributedString(AttributedString(fits, { .font = font }), 140), measurer.lineHeight(font), 0.01);
    EXPECT_NEAR(measurer.heightOfAttributedString(indented, 140), 2 * measurer.lineHeight(font), 0.01);

    // A bold heading at a larger size makes its line taller.
    AttributedString headed("标题\n" + paragraph, { .font = font });
    // The range counts characters, so it covers the two of the heading and not its line break. The
    // heading's line is 1.2 * 15 = 18 high, the three below it 15.6 each, 64.8 in all.
    headed.setFont({ 0, 2 }, Font::boldSystemFont(15));
    EXPECT_NEAR(measurer.heightOfAttributedString(headed, 200), measurer.lineHeight(Font::boldSystemFont(15)) + lines, 0.01);
}

TEST_F(PangoFixture, LineBoxesStackAsTheTextIsMeasured)
{
    Font font = Font::systemFont(13);
    std::string paragraph = repeat("摘要文字", 10); // three lines at 200
    AttributedString text(paragraph + "\n" + paragraph,
        { .font = font, .paragraphStyle = ParagraphStyle { .lineSpacing = 4, .paragraphSpacing = 10 } });
    // Three lines in each of two paragraphs give six boxes. Their heights of 15.6, four gaps of 4
    // and one of 10 add up to 119.6, where the last box must end.
    auto boxes = measurer.linesOfAttributedString(text, 200);
    ASSERT_EQ(boxes.size(), 6u);
    EXPECT_NEAR(boxes.front().top, 0, 0.01);
    EXPECT_NEAR(boxes.back().bottom, measurer.heightOfAttributedString(text, 200), 0.01);
    for (size_t i = 0; i < boxes.size(); ++i) {
        EXPECT_NEAR(boxes[i].bottom - boxes[i].top, measurer.lineHeight(font), 0.01) << i;
        EXPECT_GT(boxes[i].baseline, boxes[i].top + font.size / 2) << i;
        EXPECT_LT(boxes[i].baseline, boxes[i].bottom) << i;
        if (i > 0) {
            // Box 3 opens the second paragraph, so the gap above it is the paragraph spacing; the
            // other gaps are line spacing.
            EXPECT_NEAR(boxes[i].top - boxes[i - 1].bottom, i == 3 ? 10 : 4, 0.01) << i;
        }
    }
}

TEST_F(PangoFixture, KerningWidensText)
{
    Font font = Font::systemFont(15);
    AttributedString text("中文字", { .font = font });
    double width = measurer.sizeOfAttributedString(text, TextMeasurer::unlimited).width;
    // The same string is measured again after the change, so the kerning is the only thing that
    // can alter the width.
    text.setKern({ 0, 3 }, 0.5);
    // Pango spaces the characters apart, so the spacing counts between them: twice.
    EXPECT_NEAR(measurer.sizeOfAttributedString(text, TextMeasurer::unlimited).width, width + 2 * 0.5, 0.01);
}

TEST_F(PangoFixture, MalformedTextMeasuresAsReplacementCharacters)
{
    // The invalid byte must count as U+FFFD, whose UTF-8 form is EF BF BD. The literals are split
    // because a hex escape takes in all hex digits that follow, and the b is one.
    EXPECT_NEAR(measurer.widthOfLine(std::string("a\xFF" "b"), body), measurer.widthOfLine("a\xEF\xBF\xBD" "b", body), 0.01);
}

TEST_F(PangoFixture, BothMeasurersAndTheDrawingLeaveNulCharactersOut)
{
    using namespace std::string_literals;
    struct Case {
        std::string text;
        std::string without; // the same text without its NULs
        double width;
    };
    // The `s` suffix keeps the characters after a NUL, which a conversion from a C string would
    // cut off. The cases put NULs at the start, the middle, the end and beside a CR LF break, and
    // the last two also wrap, so that line breaking is covered as well.
    const Case cases[] = {
        { "ab\0cd"s, "abcd", TextMeasurer::unlimited },
        { "\0新闻"s, "新闻", TextMeasurer::unlimited },
        { "新闻\0\0"s, "新闻", TextMeasurer::unlimited },
        { "a\0\r\n\0b\0"s, "a\r\nb", TextMeasurer::unlimited },
        { repeat("新\0闻"s, 20), repeat("新闻", 20), 100 },
        { "read\0 international\0ization"s, "read internationalization", 150 },
    };
    // Attributed text whose styles begin after a NUL, and a paragraph that opens with one.
    auto styled = [](std::string text, size_t from) {
        AttributedString styled(std::move(text), { .font = body });
        styled.setFont({ from, 2 }, Font::boldSystemFont(23));
        styled.setKern({ from, 2 }, 1.5);
        return styled;
    };
    // Style ranges count characters including the NULs: in the first pair 中 has index 3 with the
    // NUL and 2 without. If the NUL were dropped without shifting the ranges, the larger font
    // would begin one character late.
    const std::pair<AttributedString, AttributedString> attributed[] = {
        { styled("ab\0中文"s, 3), styled("ab中文", 2) },
        { styled("a\n\0标题\0"s, 3), styled("a\n标题", 2) },
    };

    DeterministicTextMeasurer deterministic;
    // The list's type is spelled out because the two addresses have different pointer types, from
    // which none could be deduced.
    for (TextMeasurer* m : std::initializer_list<TextMeasurer*> { &measurer, &deterministic }) {
        SCOPED_TRACE(m == &measurer ? "pango" : "deterministic");
        for (const auto& c : cases) {
            SCOPED_TRACE(c.without);
            Size with = m->sizeOfText(c.text, body, c.width);
            Size without = m->sizeOfText(c.without, body, c.width);
            EXPECT_NEAR(with.width, without.width, 0.01);
            EXPECT_NEAR(with.height, without.height, 0.01);
        }
        for (const auto& [with, without] : attributed) {
            SCOPED_TRACE(without.string());
            EXPECT_NEAR(m->sizeOfAttributedString(with, 200).width, m->sizeOfAttributedString(without, 200).width, 0.01);
            EXPECT_EQ(m->linesOfAttributedString(with, 200).size(), m->linesOfAttributedString(without, 200).size());
            EXPECT_NEAR(m->heightOfAttributedString(with, 200), m->heightOfAttributedString(without, 200), 0.01);
        }
    }

    // What follows a NUL is drawn, where it would be without the NUL.
    const Rect rect { 0, 0, 160, 60 };
    const std::string blank = drawing([](Painter&) { });
    const std::string plain = drawing([&](Painter& p) { p.drawText("新闻 news", body, Color::blackColor(), rect); });
    // Guards the comparisons that follow: if nothing were drawn at all, the pictures would match
    // without proving anything.
    EXPECT_NE(plain, blank);
    EXPECT_EQ(drawing([&](Painter& p) { p.drawText("\0新闻 news"s, body, Color::blackColor(), rect); }), plain);
    const auto& [with, without] = attributed[1];
    EXPECT_EQ(drawing([&](Painter& p) { p.drawAttributedText(with, Color::blackColor(), rect); }),
        drawing([&](Painter& p) { p.drawAttributedText(without, Color::blackColor(), rect); }));
}

TEST_F(PangoFixture, CharactersLieWhereTheirPointsFindThem)
{
    using namespace std::string_literals;
    // An indented paragraph of several lines with a larger bold stretch, one with a NUL and Latin
    // words, an empty one and a last line.
    ParagraphStyle style { .lineSpacing = 4, .paragraphSpacing = 9, .firstLineHeadIndent = 20 };
    AttributedString text(repeat("摘要文字", 6) + "\n新\0闻 news 标题\n\n尾"s, { .font = body, .paragraphStyle = style });
    text.setFont({ 3, 4 }, Font::boldSystemFont(23));
    const double width = 200;
    const auto lines = measurer.linesOfAttributedString(text, width);
    // Three lines of the indented paragraph, the mixed line, the empty one and the last make at
    // least six. The lookups from the end of `lines` further down rely on this.
    ASSERT_GE(lines.size(), 6u);

    // The middle of each character's box finds that character, on every line.
    size_t shown = 0;
    for (size_t i = 0; i < text.length(); ++i) {
        const Rect rect = measurer.rectOfCharacterAtIndex(text, width, i);
        // Characters that take no room report a box without width, and no point can find them.
        if (rect.width() <= 0)
            continue; // the line ends and the NUL
        ++shown;
        EXPECT_EQ(measurer.characterIndexAtPoint(text, width, rect.center()), i) << i;
    }
    // The text has 39 characters, of which three line breaks and one NUL have no box, so 35 must
    // have been found. The count keeps the loop from passing by skipping characters that should be
    // visible.
    EXPECT_EQ(shown, text.length() - 4);
    // Along the middle of each line, a point that finds a character lies in its box.
    for (const auto& line : lines) {
        const double y = (line.top + line.bottom) / 2;
        // The sweep starts left of the text and ends right of it. Where it finds a character, that
        // character's box must hold x and begin at the top of this very line, so a hit on a
        // neighbouring line fails.
        for (double x = -5; x < width + 5; x += 1.5) {
            const auto index = measurer.characterIndexAtPoint(text, width, { x, y });
            if (!index)
                continue;
            const Rect rect = measurer.rectOfCharacterAtIndex(text, width, *index);
            EXPECT_TRUE(x >= rect.minX() - 0.01 && x <= rect.maxX() + 0.01 && std::abs(rect.minY() - line.top) < 0.01)
                << x << ", " << y << " found " << *index;
        }
    }

    // Nothing above, below, in the indent, past a line's end or on the empty line.
    const auto& empty = lines[lines.size() - 2];
    const auto& words = lines[lines.size() - 3];
    // In order: above the text, below it, inside the first line's 20-point indent, to the right of
    // the mixed line's words and on the empty line. None may fall back to the nearest character.
    const Point outside[] = { { 50, -1 }, { 50, lines.back().bottom + 1 }, { 10, lines.front().bottom / 2 },
        { width - 5, (words.top + words.bottom) / 2 }, { 5, (empty.top + empty.bottom) / 2 } };
    for (const Point& point : outside)
        EXPECT_EQ(measurer.characterIndexAtPoint(text, width, point), std::nullopt) << point.x << ", " << point.y;
    // The text's end is the end of its last line.
    const Rect end = measurer.rectOfCharacterAtIndex(text, width, text.length());
    EXPECT_NEAR(end.minY(), lines.back().top, 0.01);
    EXPECT_NEAR(end.minX(), measurer.rectOfCharacterAtIndex(text, width, text.length() - 1).maxX(), 0.01);
}
