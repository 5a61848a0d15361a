/*
 * Checks which characters of a text get the keyword colour, first through the static function that
 * builds the styled text, then through a label that applies it with default colours. Results are
 * compared as strings of marks, one per UTF-16 unit, so a failure shows where the colouring went
 * wrong.
 */
#include "Views/ColorLabel.h"

#include "platform/base/Text.h"

#include <gtest/gtest.h>

namespace {

const ui::Color Grey = ColorLabel::DefaultStringColor;
const ui::Color Orange = ColorLabel::DefaultKeywordColor;

// The UTF-16 units of the text drawn in the keyword colour, as a string of '^' and '.'.
std::string colouredUnits(const ui::AttributedString& text)
{
    std::string marks;
    for (size_t i = 0; i < text.length(); ++i) {
        const auto color = text.attributesAt(i).foregroundColor;
        // A unit in neither default colour becomes '?', which no expected string contains, so a
        // stray colour fails the comparison.
        marks += color == Orange ? '^' : color == Grey ? '.' : '?';
    }
    return marks;
}

TEST(ColorLabel, PaintsEachUnitOfTheKeywordWhereverItStandsAndNothingElse)
{
    struct Case {
        const char* name;
        const char* text;
        const char* keyWord;
        const char* shown;
        const char* marks;
    };
    // The keyword acts as a set of single characters, not as a sequence: ".(" marks the full stop
    // at index 1, the parenthesis at 3 and the two full stops at 7 and 8.
    const Case cases[] = {
        { "either character of a two-character keyword", "岱川日报：川流不息的岱川", "岱川", "岱川日报：川流不息的岱川", "^^...^....^^" },
        { "a full stop and a parenthesis are literal", "a.b(c)d..", ".(", "a.b(c)d..", ".^.^...^^" },
        { "Latin letters in the other case take the keyword's case", "NBA与nba", "nba", "nba与nba", "^^^.^^^" },
        { "full-width letters too", "ＣＢＡ", "ｃｂ", "ｃｂＡ", "^^." },
        { "indices count UTF-16 units: a surrogate pair takes two", "😀岱😀岱", "岱", "😀岱😀岱", "..^..^" },
        { "a keyword character that never occurs changes nothing", "晚报", "岱", "晚报", ".." },
        { "no keyword", "晚报", "", "晚报", ".." },
    };
    const ui::Font font = ui::Font::boldSystemFont(17);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto text = ColorLabel::colouredText(c.text, c.keyWord, font, Grey, Orange);
        EXPECT_EQ(text.string(), c.shown);
        EXPECT_EQ(colouredUnits(text), c.marks);
        EXPECT_EQ(text.attributesAt(0).font, font);
    }
}

TEST(ColorLabel, ShowsTheColouredTextWithItsDefaultsAndLeavesAnEmptyTextAlone)
{
    ColorLabel label({ 0, 0, 200, 40 });
    EXPECT_EQ(label.font(), ui::Font::boldSystemFont(17));
    EXPECT_EQ(label.backgroundColor(), ui::Color::clearColor());
    EXPECT_EQ(label.keywordColor(), Orange);
    EXPECT_FALSE(label.stringColor());

    label.setKeyWord("川");
    label.showTextAction();
    // With an empty text the call stops before it builds styled text or fills in the missing
    // string colour.
    EXPECT_FALSE(label.attributedText());
    EXPECT_FALSE(label.stringColor());

    label.setText("岱川");
    // Clearing the colour shows that the next call puts the default back.
    label.setKeywordColor(std::nullopt);
    label.showTextAction();
    EXPECT_EQ(label.stringColor(), Grey);
    EXPECT_EQ(label.keywordColor(), Orange);
    EXPECT_EQ(label.numberOfLines(), 0);
    ASSERT_TRUE(label.attributedText());
    EXPECT_EQ(colouredUnits(*label.attributedText()), ".^");
}

}
