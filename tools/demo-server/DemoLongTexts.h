#pragma once

#include "demo-server/DemoReply.h"
#include "demo-server/DemoRequest.h"

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace demo {

// The replies behind the demo server's "long" fault: the operation's normal reply with the texts
// a reader sees replaced by one long text, so that what it costs to lay out, draw and scroll them
// shows. Deterministic: the same setting gives the same text.
//
//   operation            texts replaced
//   news.php?m=comment   each comment's content and the contents it quotes
//   news.php?m=push      each message's title
//   news.php?m=zview     the topic's title and summary, its blocks' names and intros, and the
//                        titles, summaries and contents of their rows and comments
//   paper.php?m=index    each area's title
//
// Every other operation, and a reply that is not a JSON object of a 200 answer, is answered as is.
class DemoLongTexts {
public:
    enum class Kind {
        Letters, // letters without a break, as a pasted address
        Chinese, // Chinese characters without punctuation
        Mixed, // right-to-left Arabic and Hebrew, 2,000 combining marks on one letter, a chain of
               // emoji joined by zero-width joiners, then `length` letters
    };
    struct Text {
        Kind kind { Kind::Letters };
        // Characters of the letters or the Chinese; for Mixed, the letters at its end.
        size_t length { 10'000 };
    };
    static constexpr size_t kCombiningMarks = 2'000;
    static constexpr size_t kJoinedEmoji = 500;

    // "letters:10000", "chinese:13000", "mixed:20000"; none for anything else.
    static std::optional<Text> parse(std::string_view setting);
    // The text itself, UTF-8.
    static std::string make(const Text& text);
    // The normal reply with its texts replaced by `text`.
    static DemoReply replace(const DemoRequest& request, DemoReply normal, const Text& text);
};

}
