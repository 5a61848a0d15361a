#include "platform/gfx/PangoText.h"
#include "platform/gfx/PangoTextMeasurer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

using namespace ui;

namespace {

const Font body = Font::systemFont(17);

// The text of each line of a layout.
std::vector<std::string> linesOf(PangoLayout* layout)
{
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

struct PangoFixture : ::testing::Test {
    PangoTextMeasurer measurer;
    GObjectPtr<PangoContext> context { PangoText::createContext() };
};

}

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

    auto layout = PangoText::layoutText(context.get(), "新闻客户端的文字排版", body, 4.5 * character);
    EXPECT_EQ(linesOf(layout.get()), (std::vector<std::string> { "新闻客户", "端的文字", "排版" }));
    EXPECT_NEAR(measurer.heightOfText("新闻客户端的文字排版", body, 4.5 * character), 3 * measurer.lineHeight(body), 0.01);
}

TEST_F(PangoFixture, ALongWordWrapsAtAWordBoundary)
{
    const std::string text = "read internationalization";
    double word = measurer.widthOfLine("internationalization", body);
    double whole = measurer.widthOfLine(text, body);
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
    for (int n : { 5, 20, 40, 80, 160 }) {
        double height = measurer.heightOfText(repeat("新闻", n), body, 270);
        EXPECT_GT(height, previous) << n;
        previous = height;
    }
    std::string text = repeat("新闻", 80);
    previous = 1e9;
    for (double width : { 100.0, 200.0, 270.0, 400.0, 2000.0 }) {
        double height = measurer.heightOfText(text, body, width);
        EXPECT_LT(height, previous) << width;
        previous = height;
    }
    EXPECT_NEAR(measurer.heightOfText(text, body, TextMeasurer::unlimited), line, 0.01);
    EXPECT_GT(measurer.heightOfText("新闻", Font::systemFont(23), 270), measurer.heightOfText("新闻", body, 270));
}

TEST_F(PangoFixture, AttributedTextTakesItsParagraphStyles)
{
    Font font = Font::systemFont(13);
    std::string paragraph = repeat("摘要文字", 10); // 40 characters: three lines at 200
    AttributedString plain(paragraph, { .font = font });
    double lines = measurer.heightOfAttributedString(plain, 200);
    EXPECT_NEAR(lines, 3 * measurer.lineHeight(font), 0.01);
    EXPECT_NEAR(lines, measurer.heightOfText(paragraph, font, 200), 0.01);

    AttributedString spaced(paragraph, { .font = font, .paragraphStyle = ParagraphStyle { .lineSpacing = 3 } });
    EXPECT_NEAR(measurer.heightOfAttributedString(spaced, 200), lines + 2 * 3, 0.01);

    AttributedString two(paragraph + "\n" + paragraph,
        { .font = font, .paragraphStyle = ParagraphStyle { .lineSpacing = 6, .paragraphSpacing = 10, .alignment = TextAlignment::Justified } });
    EXPECT_NEAR(measurer.heightOfAttributedString(two, 200), 2 * (lines + 2 * 6) + 10, 0.01);

    // A first-line indent pushes a paragraph that just fits onto another line.
    std::string fits = repeat("中", 10);
    AttributedString indented(fits, { .font = font, .paragraphStyle = ParagraphStyle { .firstLineHeadIndent = 26 } });
    EXPECT_NEAR(measurer.heightOfAttributedString(AttributedString(fits, { .font = font }), 140), measurer.lineHeight(font), 0.01);
    EXPECT_NEAR(measurer.heightOfAttributedString(indented, 140), 2 * measurer.lineHeight(font), 0.01);

    // A bold heading at a larger size makes its line taller.
    AttributedString headed("标题\n" + paragraph, { .font = font });
    headed.setFont({ 0, 2 }, Font::boldSystemFont(15));
    EXPECT_NEAR(measurer.heightOfAttributedString(headed, 200), measurer.lineHeight(Font::boldSystemFont(15)) + lines, 0.01);
}

TEST_F(PangoFixture, LineBoxesStackAsTheTextIsMeasured)
{
    Font font = Font::systemFont(13);
    std::string paragraph = repeat("摘要文字", 10); // three lines at 200
    AttributedString text(paragraph + "\n" + paragraph,
        { .font = font, .paragraphStyle = ParagraphStyle { .lineSpacing = 4, .paragraphSpacing = 10 } });
    auto boxes = measurer.linesOfAttributedString(text, 200);
    ASSERT_EQ(boxes.size(), 6u);
    EXPECT_NEAR(boxes.front().top, 0, 0.01);
    EXPECT_NEAR(boxes.back().bottom, measurer.heightOfAttributedString(text, 200), 0.01);
    for (size_t i = 0; i < boxes.size(); ++i) {
        EXPECT_NEAR(boxes[i].bottom - boxes[i].top, measurer.lineHeight(font), 0.01) << i;
        EXPECT_GT(boxes[i].baseline, boxes[i].top + font.size / 2) << i;
        EXPECT_LT(boxes[i].baseline, boxes[i].bottom) << i;
        if (i > 0) {
            EXPECT_NEAR(boxes[i].top - boxes[i - 1].bottom, i == 3 ? 10 : 4, 0.01) << i;
        }
    }
}

TEST_F(PangoFixture, KerningWidensText)
{
    Font font = Font::systemFont(15);
    AttributedString text("中文字", { .font = font });
    double width = measurer.sizeOfAttributedString(text, TextMeasurer::unlimited).width;
    text.setKern({ 0, 3 }, 0.5);
    // Pango spaces the characters apart, so the spacing counts between them: twice.
    EXPECT_NEAR(measurer.sizeOfAttributedString(text, TextMeasurer::unlimited).width, width + 2 * 0.5, 0.01);
}

TEST_F(PangoFixture, MalformedTextMeasuresAsReplacementCharacters)
{
    EXPECT_NEAR(measurer.widthOfLine(std::string("a\xFF" "b"), body), measurer.widthOfLine("a\xEF\xBF\xBD" "b", body), 0.01);
}
