#include "platform/ui/FontWarmUp.h"

#include "platform/gfx/PangoText.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/Renderer.h"
#include "platform/ui/Screen.h"
#include "platform/ui/TextView.h"
#include "support/TestProcess.h"

#include <gtest/gtest.h>

#include <ft2build.h>
#include FT_FREETYPE_H

#include <dlfcn.h>

#include <atomic>
#include <memory>

// Cairo asks FreeType for a glyph's outline or bitmap the first time a font draws it, and keeps it
// in the font's glyph cache after: this program's own FT_Load_Glyph, which the dynamic linker
// binds Cairo's calls to ahead of FreeType's, counts those loads and hands each on to FreeType.
namespace {
std::atomic<uint64_t> warmUpTestGlyphLoads { 0 };
}

extern "C" FT_Error FT_Load_Glyph(FT_Face face, FT_UInt glyphIndex, FT_Int32 loadFlags)
{
    using Load = FT_Error (*)(FT_Face, FT_UInt, FT_Int32);
    static const Load next = reinterpret_cast<Load>(dlsym(RTLD_NEXT, "FT_Load_Glyph"));
    ++warmUpTestGlyphLoads;
    return next(face, glyphIndex, loadFlags);
}

using namespace ui;

namespace {

struct FontWarmUpFixture : ::testing::Test {
    testsupport::TestProcess process;

    // A screen of text: two labels, a text view, and beside them a hidden label and a picture that
    // a warm-up passes over.
    static std::shared_ptr<View> screenOfText()
    {
        auto screen = std::make_shared<View>(Rect(0, 0, 200, 200));
        screen->setBackgroundColor(Color::whiteColor());
        for (const char* text : { "今日要闻", "Ferroval 12" }) {
            auto label = std::make_shared<Label>(Rect(0, double(screen->subviews().size()) * 40, 200, 40));
            label->setText(text);
            screen->addSubview(label);
        }
        auto body = std::make_shared<TextView>(Rect(0, 80, 200, 80));
        body->setText("正文第一段，早报新闻。Body text, 2026.");
        screen->addSubview(body);
        auto hidden = std::make_shared<Label>(Rect(0, 160, 200, 40));
        hidden->setText("隐藏");
        hidden->setHidden(true);
        screen->addSubview(hidden);
        auto picture = std::make_shared<ImageView>(Rect(160, 160, 40, 40));
        picture->setImage(Image::filled(Color::redColor(), { 40, 40 }));
        screen->addSubview(picture);
        return screen;
    }

    // The glyphs FreeType loaded while the screen was drawn as the window draws it.
    static uint64_t glyphsLoadedDrawing(View& screen, std::shared_ptr<Image>* picture = nullptr)
    {
        const uint64_t before = warmUpTestGlyphLoads.load();
        auto drawn = Renderer::snapshot(screen, Screen::main().scale());
        if (picture)
            *picture = drawn;
        return warmUpTestGlyphLoads.load() - before;
    }
};

}

// After the fonts were let go, drawing the text loads every glyph again; a warm-up does that aside,
// a view a step, so that the frame after it loads none, and the screen draws the same pixels.
TEST_F(FontWarmUpFixture, AfterAWarmUpTheScreensTextDrawsWithoutLoadingAGlyphAndLooksTheSame)
{
    auto screen = screenOfText();
    std::shared_ptr<Image> before;
    ASSERT_GT(glyphsLoadedDrawing(*screen, &before), 0u) << "the counter sees Cairo's glyph loads";
    ASSERT_EQ(glyphsLoadedDrawing(*screen), 0u) << "drawn again, the glyphs come from Cairo's cache";

    PangoText::releaseFonts();
    FontWarmUp stepped({ screen });
    int steps = 1;
    while (stepped.step(0))
        ++steps;
    EXPECT_EQ(steps, 5) << "with no time to spare, a step a view: the screen, its two labels and its text view, then the rest passed over";
    std::shared_ptr<Image> after;
    EXPECT_EQ(glyphsLoadedDrawing(*screen, &after), 0u) << "the warm-up loaded every glyph the screen draws";
    EXPECT_TRUE(after->pixels() == before->pixels());

    PangoText::releaseFonts();
    ASSERT_GT(glyphsLoadedDrawing(*screen), 0u) << "a release lets the glyphs go";
    PangoText::releaseFonts();
    FontWarmUp whole({ screen, nullptr });
    EXPECT_FALSE(whole.step(1)) << "all within a step given the time";
    EXPECT_EQ(glyphsLoadedDrawing(*screen), 0u);
}
