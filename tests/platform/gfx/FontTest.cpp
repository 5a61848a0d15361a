/*
 * Checks how a font name is read into a family and a weight, which installed family is used for
 * it, and that line heights follow the current measurer. Equality looks at the family asked for,
 * so two fonts can differ while sharing an installed one.
 */
#include "platform/gfx/Font.h"

#include <gtest/gtest.h>

using namespace ui;

TEST(Font, NamedFontsReadTheirFamilyAndWeight)
{
    struct Case {
        const char* name;
        std::string family;
        bool bold;
        bool serif;
    };
    // The weight is taken off the family whether a space or a hyphen precedes it, and
    // "HelveticaNeue" gains a space; an unknown name is kept as given and counts as sans.
    const Case cases[] = {
        { "Helvetica", "Helvetica", false, false },
        { "Helvetica Bold", "Helvetica", true, false },
        { "Helvetica-Bold", "Helvetica", true, false },
        { "HelveticaNeue", "Helvetica Neue", false, false },
        { "Helvetica Neue", "Helvetica Neue", false, false },
        { "HelveticaNeue-Bold", "Helvetica Neue", true, false },
        { "Georgia", "Georgia", false, true },
        { "Georgia-Bold", "Georgia", true, true },
        { "Some Unknown Face", "Some Unknown Face", false, false },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Font font = Font::named(c.name, 11);
        EXPECT_EQ(font.familyName, c.family);
        EXPECT_EQ(font.bold, c.bold);
        EXPECT_EQ(font.size, 11);
        EXPECT_EQ(font.isSerif(), c.serif);
        EXPECT_EQ(font.installedFamily(), c.serif ? "Noto Serif CJK SC" : "Noto Sans CJK SC");
    }
}

TEST(Font, SystemFontsUseTheSansFace)
{
    EXPECT_EQ(Font::systemFont(17).installedFamily(), "Noto Sans CJK SC");
    EXPECT_TRUE(Font::boldSystemFont(17).bold);
    EXPECT_NE(Font::systemFont(17), Font::boldSystemFont(17));
    EXPECT_NE(Font::systemFont(17), Font::named("Helvetica", 17)); // same face, but a different family asked for
}

TEST(Font, LineHeightComesFromTheCurrentMeasurer)
{
    // The deterministic measurer is current unless a test sets another.
    EXPECT_DOUBLE_EQ(Font::systemFont(10).lineHeight(), 12);
    // 1.2 x 40 = 48: the serif family gets the same factor as the system font above.
    EXPECT_DOUBLE_EQ(Font::named("Georgia", 40).lineHeight(), 48);
}
