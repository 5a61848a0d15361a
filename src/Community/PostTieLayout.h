#pragma once

#include "platform/gfx/Color.h"

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// What the question composer shows, decided without views: the texts of each kind of post, the
// three layouts, the subject's lines and counter, the checks before sending, where the caret
// follow scrolls, the category chip and the picture strip. The composer only applies these.
class PostTieLayout {
public:
    static constexpr int kPhotoLimit = 3;
    static constexpr int kSubjectLimit = 28; // UTF-16 code units
    static constexpr double kTitleBarHeight = 64;
    static constexpr double kToolBarHeight = 47;
    static constexpr double kPanelHeight = 170;
    static constexpr double kSubjectWidthInset = 30; // the subject is measured at W - 30
    static constexpr double kTwoLineHeight = 40;
    static constexpr double kCaretMargin = 30;
    static constexpr int kTileTagBase = 160120;
    static constexpr int kChipCloseTag = 160130;

    // The kinds of post by `postType`: the send button's title, whether the subject, category
    // row, rules link and counter are there, and the description's placeholder.
    struct Kind {
        const char* sendTitle;
        bool isQuestion;
        const char* placeholder;
    };
    static Kind kind(int postType);

    // The room the bars under the content take: 93 for a question, 55 for other kinds.
    static double bottomRoom(bool question) { return question ? 93 : 55; }

    enum Position { KeyboardUp = 0, Plain = 1, PicturePanel = 2 };
    struct Frames {
        double contentHeight;
        double toolBarTop;
        double categoryTop;
        std::optional<double> panelTop; // none: the panel stays where it is
        bool operator==(const Frames&) const = default;
    };
    // The layout `position` on a screen `screenHeight` high with a keyboard `keyboardHeight` high.
    static Frames frames(Position position, double screenHeight, double keyboardHeight, bool question);

    // Where the subject's line, the description and its placeholder go for a subject measured
    // `subjectHeight` high: lower once it takes two lines.
    struct SubjectLines {
        double lineY;
        double contentY;
        double placeholderY;
        bool operator==(const SubjectLines&) const = default;
    };
    static SubjectLines subjectLines(double subjectHeight);

    // The counter under the subject: empty while more than 5 characters remain, then how many
    // remain, red once over the limit. The untrimmed text counts.
    struct Counter {
        std::string text;
        ui::Color color;
    };
    static Counter counter(std::string_view subject);

    // The checks "发送" runs before anything is sent.
    enum class Check { Ok, EmptySubject, LongSubject, EmptyContent };
    static Check checkSend(bool question, std::string_view subject, std::string_view content);
    // The notice of a failed check; null for Ok.
    static const char* noticeFor(Check check);
    // Nothing but white space and line breaks.
    static bool isBlank(std::string_view text);

    // The caret follow: the offset the content area scrolls to, or none when it stays. `caretLine`
    // is the caret's y in the content area; `editePosition` 0 brings the offset back to 0.
    static std::optional<double> caretOffset(int editePosition, bool descriptionEmpty, double visibleHeight,
        double caretLine, double offset);

    // The chip's name: the first 5 characters and "..." for a name of 6 or more.
    static std::string chipName(std::string_view catname);
    // The chip's width for its name's width in 13 pt.
    static double chipWidth(double nameWidth) { return nameWidth + 24 + 10 + 28; }

    // The picture strip for `photos` attached: a tile per photo and the add tile while there is
    // room, the content width and the tips line.
    struct Tile {
        double x;
        int type; // 0 photo, 1 add tile
        int index;
        int tag;
        bool operator==(const Tile&) const = default;
    };
    struct Strip {
        std::vector<Tile> tiles;
        double contentWidth;
        std::string tips;
    };
    static constexpr double kTileY = 20;
    static constexpr double kTileSide = 90;
    static Strip strip(size_t photos);
    // The offset that shows the strip's end: its overflow past `stripWidth`, or 0.
    static double stripEndOffset(double contentWidth, double stripWidth);
};
