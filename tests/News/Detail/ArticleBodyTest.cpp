/*
 * Tests how an article's text becomes a column of text blocks and pictures. The text is cut at the
 * picture markers, each chunk is classed as nothing, a gap or a block cut into pieces, and the
 * resulting elements are stacked from the top down. PieceCutter does the work of prepare one piece
 * at a time, and the last test holds both to the same result.
 */
#include "News/Detail/ArticleBody.h"

#include <gtest/gtest.h>

using ArticleBody::Chunk;
using ArticleBody::Element;

// N markers give N + 1 chunks, with empty ones kept, so a picture's place follows from the index:
// two markers alone give three empty strings.
TEST(ArticleBody, TheTextIsCutAtEveryPictureMarker)
{
    const struct {
        const char* text;
        std::vector<std::string> chunks;
    } cases[] = {
        { "no pictures", { "no pictures" } },
        { "a[QOIMG]b[QOIMG]c", { "a", "b", "c" } },
        { "a[QOIMG]", { "a", "" } }, // the last picture ends the column
        { "[QOIMG][QOIMG]", { "", "", "" } },
    };
    for (const auto& c : cases)
        EXPECT_EQ(ArticleBody::chunks(c.text), c.chunks) << c.text;
}

// Spaces alone give None, while line breaks give Gap although trimming leaves nothing of them.
// Inside a block the run "\n\r\n" ends up as a single "\r".
TEST(ArticleBody, AChunkBecomesNothingAGapOrABlockOfPieces)
{
    // One unit short of the limit of 1500, so a case reaches it with one more character and passes
    // it with two.
    const std::string line(1499, 'x');
    const struct {
        std::string chunk;
        Chunk::Kind kind;
        std::vector<std::string> pieces;
    } cases[] = {
        { "", Chunk::Kind::None, {} },
        { "   ", Chunk::Kind::None, {} },
        { "\n\r\n\n", Chunk::Kind::Gap, {} }, // passes the space test, empty once trimmed
        { "\u3000\u3000\n", Chunk::Kind::Gap, {} },
        { "  \n\u3000\u3000正文 \n", Chunk::Kind::Block, { "正文" } },
        { "a\n\r\nb", Chunk::Kind::Block, { "a\rb" } },
        { line + "y", Chunk::Kind::Block, { line + "y" } }, // 1500 units: one text view
        { line + "\nz", Chunk::Kind::Block, { line, "\nz" } }, // 1501: cut before the line break
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.chunk.substr(0, 20));
        auto chunk = ArticleBody::prepare(c.chunk);
        EXPECT_EQ(chunk.kind, c.kind);
        EXPECT_EQ(chunk.pieces, c.pieces);
    }
}

// The height is 300 * height / width, so 600 by 400 gives 200. An empty size has no width to
// divide by and gets the placeholder height.
TEST(ArticleBody, PicturesAre300WideWithTheirProportions)
{
    EXPECT_EQ(ArticleBody::pictureHeight({ 600, 400 }), 200);
    EXPECT_EQ(ArticleBody::pictureHeight({ 700, 300 }), static_cast<float>(300.0 * 300 / 700));
    EXPECT_NE(ArticleBody::pictureHeight({ 700, 300 }), 300.0 * 300 / 700) << "single precision";
    EXPECT_EQ(ArticleBody::pictureHeight({}), ArticleBody::kPlaceholderHeight);
}

// The column starts at 10. A block or picture adds its height plus 10, a gap adds 10 whatever its
// height, and None adds nothing: 10 + 50 + 10 = 70, then 70 + 255 + 10 = 335, where the second
// picture also starts.
TEST(ArticleBody, TheColumnStacksBlocksAndPicturesWithGaps)
{
    const std::vector<Element> elements = {
        { Element::Kind::Block, 50 },
        { Element::Kind::Picture, 255 },
        { Element::Kind::None, 99 }, // spaces only: the next picture follows directly
        { Element::Kind::Picture, 128.5714263916015625 },
        { Element::Kind::Gap, 99 }, // line breaks only: the gap alone
        { Element::Kind::Block, 20 },
    };
    auto column = ArticleBody::stack(elements);
    // 335 + 128.5714263916015625 + 10 is not exactly 473.5714111328125; the expected value is that
    // sum in single precision.
    EXPECT_EQ(column.tops, (std::vector<double> { 10, 70, 335, 335, 473.5714111328125, 483.5714111328125 }));
    EXPECT_EQ(column.height, 483.5714111328125 + 30);
    EXPECT_EQ(ArticleBody::stack({}).height, 10);
}

// A long chunk cut a stretch at a time gives prepare's pieces, wherever its stretches end: in
// lines without breaks, across line breaks of every kind, and through characters of many units
// (a letter with 2,000 combining marks, emoji joined by zero-width joiners, flags).
TEST(ArticleBody, ALongChunkCutAStretchAtATimeGivesTheSamePieces)
{
    auto repeat = [](const std::string& part, size_t times) {
        std::string text;
        for (size_t i = 0; i < times; ++i)
            text += part;
        return text;
    };
    // With its marks this one character has 2,001 units, more than a whole piece may hold.
    std::string marks = "a";
    for (int i = 0; i < 2000; ++i)
        marks += "\u0301";
    const std::vector<std::pair<std::string, std::string>> cases = {
        { "letters without a break", repeat("x", 40000) },
        { "paragraphs", repeat("\u3000\u3000" + repeat("市民们纷纷表示出行更加方便。", 30) + "\n", 120) },
        { "breaks of every kind", "  " + repeat(repeat("字", 700) + "\r\n" + repeat("ab", 400) + "\n\r\n" + repeat("字", 900) + "\r", 30) + "\n " },
        { "a long character", repeat(repeat("字", 1400) + marks + "\n", 12) },
        { "emoji and flags", repeat("\U0001F468\u200D\U0001F469\u200D\U0001F467\U0001F1E8\U0001F1F3字", 9000) },
        { "white space of every kind at the ends", "\u3000 \u2029" + repeat("行", 20000) + "\u3000\u2028\t" },
        { "short", "  一段\n" },
        { "line breaks only", "\n\r\n\n" },
        { "spaces", "   " },
    };
    for (const auto& [name, text] : cases) {
        SCOPED_TRACE(name);
        const auto whole = ArticleBody::prepare(text);
        ArticleBody::PieceCutter cutter(text);
        // Compared before the first piece is taken, so the cutter has to know the kind from the
        // start.
        EXPECT_EQ(cutter.kind(), whole.kind);
        std::vector<std::string> pieces;
        // An empty optional ends the pieces; a chunk of spaces or line breaks gives one at the
        // first call.
        while (auto piece = cutter.next())
            pieces.push_back(*piece);
        EXPECT_EQ(pieces, whole.pieces);
    }
}
