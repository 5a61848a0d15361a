#pragma once

#include "platform/gfx/AttributedString.h"
#include "platform/gfx/Font.h"
#include "platform/gfx/TextAlignment.h"

#include <pango/pangocairo.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <string_view>
#include <vector>

namespace ui {

struct GObjectUnref {
    void operator()(void* object) const { g_object_unref(object); }
};
template<typename T>
using GObjectPtr = std::unique_ptr<T, GObjectUnref>;

struct FontDescriptionFree {
    void operator()(PangoFontDescription* description) const { pango_font_description_free(description); }
};
using FontDescriptionPtr = std::unique_ptr<PangoFontDescription, FontDescriptionFree>;

// Pango layouts of our fonts and attributed text, shared by the Pango text measurer and the
// renderer so that text is drawn exactly where it was measured. NUL characters are left out of the
// layouts (Pango would end the text at the first). One point is one device unit.
// Main thread only, but for the work a release hands elsewhere.
class PangoText {
public:
    // A line's height for a font of size s is this times s, as on the phone.
    static constexpr double lineHeightFactor = 1.2;

    // The font map over the faces pinned by resources/fonts.conf (fontconfig's own configuration
    // when that file cannot be read); made on first use and kept until releaseFonts.
    static PangoFontMap* fontMap();
    // Lets the font map go, and with it what Pango and Cairo keep for the text drawn so far: its
    // fonts, their shaping and metrics caches and the glyphs Cairo rendered in them (up to 16,384
    // of them, tens of megabytes for many distinct Chinese characters at a few sizes). A context or
    // layout still alive keeps the map and the fonts it uses until it goes (and a later release
    // finalizes it); new contexts get a new map, which loads fonts again as text needs them.
    // releaseFontsLater at once, all of it on this thread, waiting for Pango's threads to let go
    // of the map.
    static void releaseFonts();
    // The same release in steps on the main thread, the heavy part handed to `elsewhere`, which
    // runs the work it is given once, on any thread. Cairo shares one FreeType face between the
    // fonts of every map drawn from the same file and does not guard its end against a font being
    // made from it elsewhere, so every face a font map's fonts use is kept from their making until
    // nothing else holds it, and then let go of on the main thread: the map, its fonts and their
    // glyphs may end on any thread, a face never but here. Now: the map and the holders' Pango
    // objects let go. The returned step does the rest, true while some is left: once this release
    // holds the map's last reference (Pango's threads let go of it within moments; one a context
    // still holds is left for a later release), the map is finalized elsewhere, then the fonts no
    // one holds are pushed out of Cairo's list of recent ones, their glyphs with them; a step waits
    // for that up to `budgetSeconds`; the last ends the faces left unused. Text may be laid out and
    // drawn meanwhile. A release whose steps have not all run has not given its glyphs back.
    static std::function<bool(double budgetSeconds)> releaseFontsLater(
        std::function<void(std::function<void()>)> elsewhere);
    // Counts the releases: text laid out before the count changed holds fonts of a map let go,
    // and is laid out again rather than kept.
    static uint64_t fontGeneration();

    // What keeps Pango objects past a frame (a view's laid-out text) keeps the font map and the
    // fonts they use alive through a release. Such a keeper is a FontHolder: releaseFonts asks
    // every one alive to let its Pango objects go first, so that the fonts go with the map.
    class FontHolder {
    public:
        FontHolder(const FontHolder&) = delete;
        FontHolder& operator=(const FontHolder&) = delete;
        // Drops every context and layout it keeps; it makes them anew when it needs them again.
        virtual void letGoOfFonts() = 0;

    protected:
        FontHolder();
        virtual ~FontHolder();
    };
    // A new context on the pinned fonts: 72 dpi, no hinting, unrounded glyph positions, Chinese.
    // To draw with it into a Cairo context, call pango_cairo_update_context(cr, context) first.
    static GObjectPtr<PangoContext> createContext();
    // One such context, kept for measuring until releaseFonts.
    static PangoContext* measuringContext();
    static FontDescriptionPtr fontDescription(const Font& font);

    // Plain text in one font as one layout, wrapped within `width` (unlimited when it is not
    // positive or infinite) at words and between Chinese characters, a long word between its
    // characters (with no hyphen: a layout shows only the text's own characters).
    static GObjectPtr<PangoLayout> layoutText(PangoContext* context, std::string_view text, const Font& font,
        double width, TextAlignment alignment = TextAlignment::Natural);

    // One paragraph of attributed text, laid out with its paragraph style, `y` points below the
    // top of the text.
    struct Paragraph {
        GObjectPtr<PangoLayout> layout;
        double y { 0 };
        double height { 0 };
        // The UTF-16 index in the text where the paragraph starts.
        size_t firstUnit { 0 };
        // The UTF-16 index in the text of the character at each byte of the layout's text, and
        // one more entry for the layout's end: the index of the paragraph's line end (of the
        // text's end for the last paragraph).
        std::vector<size_t> unitAtByte;
    };
    // Attributed text as one layout per paragraph (they end at line ends), stacked from y 0:
    // line spacing between the lines of a paragraph, paragraph spacing after each but the last.
    static std::vector<Paragraph> layoutParagraphs(PangoContext* context, const AttributedString& text, double width);

    // The logical size of a layout in points.
    static double layoutWidth(PangoLayout* layout);
    static double layoutHeight(PangoLayout* layout);
};

}
