#pragma once

namespace ui {

// The pages of the font files that FreeType and HarfBuzz map into the process. Text is laid out
// and drawn with glyphs spread over the CJK faces' 19 MB files, and the kernel maps 64 KB of the
// file around every page a glyph is read from, so over a run the process comes to hold most of
// both files, clean pages that the page cache keeps anyway. `release` gives those pages back; a
// glyph read after that maps its page again from the page cache.
class FontPages {
public:
    // The seconds of text work between two releases by releaseNowAndThen.
    static constexpr double kInterval = 0.02;

    // Drops the resident pages of every mapping of a font file (".ttc", ".otf", ".ttf") that
    // the process cannot write; the number of mappings released.
    static int release();
    // `release`, when the last release by this function was kInterval or more seconds ago.
    // Called before each text layout.
    static void releaseNowAndThen();
};

}
