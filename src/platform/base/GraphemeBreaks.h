#pragma once

#include <cstddef>
#include <memory>
#include <string_view>

struct UBreakIterator;

namespace base {

// The boundaries between user-perceived characters (grapheme clusters: a letter with its
// accents, an emoji joined of several, a flag of two regional indicators, "\r\n") of a text in
// UTF-16 units, by ICU's rules. Indexes are units; 0 and the length are always boundaries, and a
// surrogate pair is never split. It keeps a view of the units, which must outlive it.
class GraphemeBreaks {
public:
    explicit GraphemeBreaks(std::u16string_view units);
    ~GraphemeBreaks();
    GraphemeBreaks(const GraphemeBreaks&) = delete;
    GraphemeBreaks& operator=(const GraphemeBreaks&) = delete;

    bool isBoundary(size_t index);
    // The last boundary at or before index; the length for an index past the end.
    size_t atOrBefore(size_t index);
    // The first boundary after index; the length for an index at or past the end.
    size_t after(size_t index);

private:
    struct Close {
        void operator()(UBreakIterator* iterator) const;
    };

    std::u16string_view units_;
    // Null when ICU could not open the text: then every unit boundary outside a pair counts.
    std::unique_ptr<UBreakIterator, Close> iterator_;
};

}
