// The app's own pictures: every row of the artwork table is drawn where Image::named finds it,
// and every picture the code asks for by a fixed name has one.

#include "artwork/ArtworkTable.h"

#include "platform/gfx/Image.h"
#include "support/TestProcess.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

bool hasVisiblePixel(const ui::Image& image)
{
    // Any alpha above zero counts, however faint; an image without pixels has none.
    for (int y = 0; y < image.pixelHeight(); ++y) {
        for (int x = 0; x < image.pixelWidth(); ++x) {
            if (image.pixelAt(x, y).a > 0)
                return true;
        }
    }
    return false;
}

// The names the sources pass to Image::named as a single string literal.
std::set<std::string> namesAskedForInTheSources()
{
    // The closing parenthesis must follow the literal, so Image::named("a") yields a, while
    // Image::named("a" + n) is passed over. Escapes stay as the source spells them.
    const std::regex call(R"re(Image::named\(\s*"((?:[^"\\]|\\.)*)"\s*\))re");
    std::set<std::string> names;
    for (const char* folder : { "src", "app" }) {
        for (const auto& entry : fs::recursive_directory_iterator(fs::path(FERROVAL_SOURCE_DIR) / folder)) {
            const auto extension = entry.path().extension();
            if (extension != ".cpp" && extension != ".h")
                continue;
            std::ifstream in(entry.path());
            std::stringstream text;
            // The file is searched as one string, so a call broken over two lines still matches.
            text << in.rdbuf();
            const std::string source = text.str();
            for (std::sregex_iterator it(source.begin(), source.end(), call), end; it != end; ++it)
                names.insert((*it)[1]);
        }
    }
    return names;
}

}

TEST(ArtworkTable, EveryRowIsDrawnAtTwoPixelsPerPointAndIsNotBlank)
{
    testsupport::TestProcess process;
    for (const auto& entry : artwork::table()) {
        auto image = ui::Image::named(entry.name);
        // Stops the test here, because the checks below dereference the image.
        ASSERT_TRUE(image) << entry.name;
        EXPECT_EQ(image->scale(), 2.0) << entry.name;
        // A row 10.5 points wide must give 21 pixels; lround turns the table's product into a
        // whole number to compare with.
        EXPECT_EQ(image->pixelWidth(), std::lround(entry.width * 2)) << entry.name;
        EXPECT_EQ(image->pixelHeight(), std::lround(entry.height * 2)) << entry.name;
        EXPECT_TRUE(hasVisiblePixel(*image)) << entry.name;
    }
    EXPECT_EQ(ui::Image::missingNames(), std::vector<std::string> {});
}

TEST(ArtworkTable, NamesEachPictureOnce)
{
    std::set<std::string> names, files;
    for (const auto& entry : artwork::table()) {
        EXPECT_TRUE(names.insert(entry.name).second) << entry.name;
        // Checked apart from the names, since two different names could still map to one file, and
        // one picture would then overwrite the other.
        EXPECT_TRUE(files.insert(artwork::fileName(entry.name)).second) << entry.name;
        EXPECT_GT(entry.width, 0) << entry.name;
        EXPECT_GT(entry.height, 0) << entry.name;
    }
}

TEST(ArtworkTable, EveryPictureTheSourcesAskForByNameIsDrawn)
{
    testsupport::TestProcess process;
    // The returned images are not needed: failed lookups are read from missingNames below, so one
    // run reports every missing picture together.
    for (const auto& name : namesAskedForInTheSources())
        ui::Image::named(name);
    EXPECT_EQ(ui::Image::missingNames(), std::vector<std::string> {});
}

TEST(ArtworkTable, TheContactSheetLiesBesideThePictures)
{
    auto sheet = ui::Image::fromFile(fs::path(FERROVAL_ARTWORK_DIR) / "contact-sheet.png");
    ASSERT_TRUE(sheet);
    // The sheet is expected to be taller than it is wide.
    EXPECT_GT(sheet->pixelHeight(), sheet->pixelWidth());
}
