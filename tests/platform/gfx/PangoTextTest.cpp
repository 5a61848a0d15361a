// What the text layer keeps of the fonts it drew with, and lets go of on a memory warning.

#include "platform/gfx/PangoText.h"

#include "platform/gfx/ImageSurface.h"
#include "platform/gfx/Painter.h"
#include "platform/gfx/PangoTextMeasurer.h"
#include "support/FontWatch.h"

#include <gtest/gtest.h>

#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

using namespace ui;
using testsupport::FontWatch;

namespace {

std::string utf8(char32_t c)
{
    std::string text;
    if (c < 0x800) {
        text += char(0xC0 | (c >> 6));
    } else {
        text += char(0xE0 | (c >> 12));
        text += char(0x80 | ((c >> 6) & 0x3F));
    }
    text += char(0x80 | (c & 0x3F));
    return text;
}

// `count` distinct Chinese characters from U+4E00 on.
std::string distinctCharacters(int count)
{
    std::string text;
    for (char32_t c = 0x4E00; c < char32_t(0x4E00 + count); ++c)
        text += utf8(c);
    return text;
}

// A 320 x 568 picture to draw into, at one pixel a point.
struct Canvas {
    cairo_surface_t* surface = ImageSurface::create(320, 568);
    cairo_t* cr = cairo_create(surface);
    ~Canvas()
    {
        cairo_destroy(cr);
        cairo_surface_destroy(surface);
    }
    // The layout of `text` drawn at the top left.
    void show(PangoLayout* layout)
    {
        cairo_move_to(cr, 0, 0);
        pango_cairo_show_layout(cr, layout);
    }
    std::string png()
    {
        cairo_surface_flush(surface);
        return ImageSurface::toImage(surface, { 320, 568 }, 1)->pngData();
    }
};

const std::string kSample = "改造时间线 Ferroval 12:30 报名：城市观察员";

// What the painter draws of the sample, measured by the Pango measurer, as PNG bytes.
std::string paintedSample()
{
    PangoTextMeasurer measurer;
    const Font font = Font::systemFont(17);
    const Size size = measurer.sizeOfText(kSample, font, 300);
    Canvas canvas;
    {
        Painter painter(canvas.cr);
        painter.drawText(kSample, font, Color::blackColor(), { 10, 10, size.width, size.height }, { .numberOfLines = 0 });
    }
    return canvas.png();
}

// The sample laid out and drawn in `font` on a small picture: its pixels.
std::string samplePixels(const Font& font)
{
    cairo_surface_t* surface = ImageSurface::create(320, 40);
    cairo_t* cr = cairo_create(surface);
    {
        auto context = PangoText::createContext();
        pango_cairo_update_context(cr, context.get());
        auto layout = PangoText::layoutText(context.get(), kSample, font, 320);
        pango_cairo_show_layout(cr, layout.get());
    }
    cairo_destroy(cr);
    cairo_surface_flush(surface);
    std::string pixels(reinterpret_cast<const char*>(cairo_image_surface_get_data(surface)),
        size_t(cairo_image_surface_get_stride(surface)) * 40);
    cairo_surface_destroy(surface);
    return pixels;
}

// Draws 2,000 distinct Chinese characters in each of three sizes, as a long reading session draws
// them, watching the fonts they are drawn in.
void drawManyGlyphs(FontWatch& watch)
{
    const std::string text = distinctCharacters(2000);
    Canvas canvas;
    for (double size : { 13.0, 17.0, 24.0 }) {
        auto context = PangoText::createContext();
        pango_cairo_update_context(canvas.cr, context.get());
        auto layout = PangoText::layoutText(context.get(), text, Font::systemFont(size), 320);
        watch.watch(layout.get());
        canvas.show(layout.get());
    }
}

}

TEST(PangoText, ReleasingTheFontsFinishesTheGlyphsDrawnAndTextDrawsTheSameAfter)
{
    const std::string before = paintedSample();
    FontWatch watch;
    drawManyGlyphs(watch);
    ASSERT_GE(watch.watched(), 3) << "a font for each size";
    EXPECT_EQ(watch.finished(), 0) << "the font map keeps its fonts while it lives";

    PangoText::releaseFonts();
    EXPECT_EQ(watch.finished(), watch.watched()) << "every font drawn in, with its glyphs";

    // Measured and drawn again on a new font map, the text is the same.
    EXPECT_EQ(paintedSample(), before);
    PangoText::releaseFonts();
    EXPECT_EQ(paintedSample(), before);
}

TEST(PangoText, ALayoutAliveKeepsItsFontsThroughARelease)
{
    const std::string text = distinctCharacters(300);
    auto context = PangoText::createContext();
    auto layout = PangoText::layoutText(context.get(), text, Font::systemFont(15), 300);
    FontWatch watch;
    ASSERT_GT(watch.watch(layout.get()), 0);
    Canvas first;
    pango_cairo_update_context(first.cr, context.get());
    first.show(layout.get());

    PangoText::releaseFonts();
    EXPECT_EQ(watch.finished(), 0) << "the layout still uses them";
    Canvas again;
    pango_cairo_update_context(again.cr, context.get());
    again.show(layout.get());
    EXPECT_EQ(again.png(), first.png());

    // Once the layout and its context go, nothing keeps them but Cairo's list of recent fonts,
    // which the next release empties.
    layout.reset();
    context.reset();
    PangoText::releaseFonts();
    EXPECT_EQ(watch.finished(), watch.watched());
}

// Pango matches a new font description on threads of its own, each holding the font map until it
// ends. A release waits for such a thread to let go, a step at a time, and then ends the map and
// its fonts itself, on the thread that draws text, never on the other one.
TEST(PangoText, ReleasingWhileAThreadStillHoldsTheFontMapLetsGoOfItsFonts)
{
    FontWatch watch;
    {
        auto context = PangoText::createContext();
        auto layout = PangoText::layoutText(context.get(), distinctCharacters(20), Font::systemFont(19), 300);
        Canvas canvas;
        pango_cairo_update_context(canvas.cr, context.get());
        canvas.show(layout.get());
        ASSERT_GT(watch.watch(layout.get()), 0);
    }
    PangoFontMap* map = PangoText::fontMap();
    watch.watchMap(map);
    g_object_ref(map);
    std::mutex mutex;
    std::condition_variable changed;
    bool letGo = false;
    std::thread thread([&] {
        std::unique_lock lock(mutex);
        changed.wait(lock, [&] { return letGo; });
        g_object_unref(map);
    });

    auto rest = PangoText::releaseFontsLater([](std::function<void()> work) { work(); });
    for (int step = 0; step < 3; ++step)
        EXPECT_TRUE(rest(1.0)) << "waits for the thread";
    EXPECT_TRUE(watch.ends().empty());
    {
        std::lock_guard lock(mutex);
        letGo = true;
    }
    changed.notify_one();
    thread.join();
    while (rest(1.0)) { }

    EXPECT_EQ(watch.finished(), watch.watched());
    EXPECT_EQ(watch.endedElsewhere(std::this_thread::get_id()), std::vector<std::string> {});
}

namespace {

// Runs what a release hands elsewhere on a thread of its own.
class Worker {
public:
    ~Worker()
    {
        if (m_thread.joinable())
            m_thread.join();
    }
    std::function<void(std::function<void()>)> runner()
    {
        return [this](std::function<void()> work) { m_thread = std::thread(std::move(work)); };
    }
    std::thread::id id() const { return m_thread.get_id(); }

private:
    std::thread m_thread;
};

}

// A release ends the old map, its fonts and their glyphs on a worker, but their Cairo faces on
// the main thread: Cairo shares one FreeType face between the fonts of every map made from the
// same file, and a face ending elsewhere while the main thread makes a font from that file hands
// the font a face being freed (Cairo's assertion "font_face->unscaled").
TEST(PangoText, AReleaseEndsTheFontsOnItsWorkerAndTheirFacesOnTheMainThread)
{
    PangoText::releaseFonts();
    FontWatch watch;
    drawManyGlyphs(watch);
    ASSERT_GE(watch.watched(), 3);
    watch.watchMap(PangoText::fontMap());

    Worker worker;
    auto rest = PangoText::releaseFontsLater(worker.runner());
    while (rest(0.01)) { }

    EXPECT_EQ(watch.finished(), watch.watched()) << "every font drawn in, with its glyphs";
    EXPECT_EQ(watch.threadsEnding("font map"), std::vector<std::thread::id> { worker.id() });
    const auto faces = watch.threadsEnding("font face");
    ASSERT_FALSE(faces.empty()) << "the faces go with the last fonts drawn from them";
    EXPECT_EQ(faces, std::vector<std::thread::id>(faces.size(), std::this_thread::get_id()));
}

// Text drawn while a release ends the old fonts on a worker, from the files of the fonts it lets
// go of (Cairo shares their FreeType faces with the new fonts), is drawn as before, and no face
// ends on the worker. (A size the old fonts had would take its old font back.)
TEST(PangoText, TextDrawnWhileAReleaseEndsTheOldFontsIsTheSame)
{
    const Font font = Font::systemFont(15);
    const std::string before = samplePixels(font);
    PangoText::releaseFonts();
    FontWatch watch;
    drawManyGlyphs(watch);
    ASSERT_GE(watch.watched(), 3);

    Worker worker;
    auto rest = PangoText::releaseFontsLater(worker.runner());
    int steps = 0;
    bool more = true;
    while (more) {
        more = rest(0);
        ++steps;
        ASSERT_EQ(samplePixels(font), before) << "after step " << steps;
    }

    EXPECT_EQ(watch.finished(), watch.watched());
    for (auto thread : watch.threadsEnding("font face"))
        EXPECT_EQ(thread, std::this_thread::get_id());
}

namespace {

// The glyphs a layout draws, over all its lines.
int glyphsOf(PangoLayout* layout)
{
    int glyphs = 0;
    PangoLayoutIter* iter = pango_layout_get_iter(layout);
    do {
        if (PangoLayoutRun* run = pango_layout_iter_get_run_readonly(iter))
            glyphs += run->glyphs->num_glyphs;
    } while (pango_layout_iter_next_run(iter));
    pango_layout_iter_free(iter);
    return glyphs;
}

}

// A run of letters too long for its line breaks between its characters and draws no hyphen the
// text does not hold: as many glyphs in many lines as on one.
TEST(PangoText, AWordBrokenAcrossLinesGainsNoHyphen)
{
    const std::string texts[] = {
        "abcdeghijklmnopqrstuvwxyzabcdeghijklmnopqrstuvwxyzabcdeghijklmnopqrstuvwxyz",
        "http://example.com/a1b2c3a1b2c3a1b2c3a1b2c3a1b2c3a1b2c3a1b2c3a1b2c3",
    };
    const Font font = Font::systemFont(17);
    auto context = PangoText::createContext();
    for (const auto& text : texts) {
        SCOPED_TRACE(text);
        auto oneLine = PangoText::layoutText(context.get(), text, font, 0);
        auto narrow = PangoText::layoutText(context.get(), text, font, 60);
        ASSERT_GT(pango_layout_get_line_count(narrow.get()), 3);
        EXPECT_EQ(glyphsOf(narrow.get()), glyphsOf(oneLine.get()));

        const AttributedString attributed(text, { .font = font });
        auto paragraphs = PangoText::layoutParagraphs(context.get(), attributed, 60);
        ASSERT_EQ(paragraphs.size(), 1u);
        EXPECT_EQ(glyphsOf(paragraphs[0].layout.get()), glyphsOf(oneLine.get()));
    }
}

