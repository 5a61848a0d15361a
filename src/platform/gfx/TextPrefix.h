#pragma once

#include "platform/gfx/Font.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string_view>

namespace ui {

class AttributedString;

// How much of a long text a few lines need. A label of three lines shows the same lines whether
// its text holds 200 characters or 200,000, so text is laid out from a prefix that fills two lines
// more than are shown: the lines shown, and where the last one is cut, are then those of the whole
// text, and the cost is that of the lines. Two lines, not one, so that a word cut off at the
// prefix's end can only fall where nothing shows.
namespace TextPrefix {

// Characters that fill `lines` lines of `width` points in a font of `fontSize` points in every
// common script (a character a quarter of the font's size wide), two lines more; none (the whole
// text) for no lines or an unlimited width.
size_t firstBound(int lines, double width, double fontSize);

// A tighter first bound for a text whose first kSampleCharacters characters are `sampleWidth`
// points wide on one line: characters three quarters as wide as theirs on average (a run without
// a break, as of letters, then fills its lines with a fraction of firstBound's characters); none
// (SIZE_MAX) without a sample of some width. A text whose later characters are narrower still
// does not fill its lines from it: layOutShown then goes on from firstBound.
constexpr size_t kSampleCharacters = 16;
size_t sampledBound(int lines, double width, double sampleWidth);

// A prefix grows by this factor while it does not fill the lines (characters of no width), up to
// this many times its first bound; past that a line of text so dense is shown cut where it is.
constexpr size_t kGrowth = 4;
constexpr size_t kMostGrowth = 16;

// Combining marks, joiners, what a joiner joins, variation selectors and skin tones extend the
// character before them. Past kMostExtending in a row the rest of them are left out of a layout:
// no script or emoji needs so many, and a text of thousands in one cluster would take seconds to
// shape.
constexpr int kMostExtending = 32;
class ExtendingRun {
public:
    // Whether the next character of the text, `c`, is to be left out as one too many.
    bool isExcess(uint32_t c);

private:
    int m_run { 0 };
    bool m_afterJoiner { false };
};

// The text's first `characters` characters (code points; those a layout leaves out do not
// count), and its last; the text itself when it has no more. (An attributed text's prefix counts
// units: AttributedString::prefix.)
std::string_view prefix(std::string_view text, size_t characters);
std::string_view suffix(std::string_view text, size_t characters);

// The smallest font of the text's runs (the default font where a run sets none): its lines are
// the most a height holds.
Font smallestFont(const AttributedString& text);

// Calls `layOut(characters)` with ever more characters from `firstBound` until it answers that
// what it laid out is enough (it overflows what is shown, or it was the whole text), or the most
// allowed were laid out. With no bound it is called once, for the whole text. An `estimate` below
// firstBound (sampledBound) is tried first; the most allowed stays that of firstBound.
void layOutShown(size_t firstBound, const std::function<bool(size_t characters)>& layOut, size_t estimate = SIZE_MAX);

}

}
