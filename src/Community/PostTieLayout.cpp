/*
 * Works out the composer's numbers and texts from plain arguments; every function is static and
 * keeps no state. Places are measured from the top and bottom of the screen around fixed bar
 * heights, and lengths of text are counted by Text::length. The composer asks again after a change
 * and applies the result to its views.
 */
#include "Community/PostTieLayout.h"

#include "platform/base/Text.h"

#include <algorithm>

using base::Text;

PostTieLayout::Kind PostTieLayout::kind(int postType)
{
    switch (postType) {
    case 0:
        return { "发送", true, "问题描述..." };
    case 2:
        return { "发帖", false, "" };
    case 3:
        return { "举报", false, "举报内容..." };
    default:
        return { "发帖", false, "回帖内容..." };
    }
}

// The content's height is what the screen leaves after the title bar, the lower bars and the
// keyboard or panel. With H 667, K 216 and a question it is 667 - 64 - 216 - 93 = 294, so it ends
// at 358, just above the category row at 366.
PostTieLayout::Frames PostTieLayout::frames(Position position, double H, double K, bool question)
{
    const double m = bottomRoom(question);
    switch (position) {
    case KeyboardUp:
        return { H - kTitleBarHeight - K - m, H - K - kToolBarHeight, H - K - 85, std::nullopt };
    case Plain:
        return { H - kTitleBarHeight - m, H - kToolBarHeight, H - 85, H };
    case PicturePanel:
        break;
    }
    return { H - kTitleBarHeight - kPanelHeight - m, H - kPanelHeight - kToolBarHeight, H - 257, H - kPanelHeight };
}

PostTieLayout::SubjectLines PostTieLayout::subjectLines(double subjectHeight)
{
    if (subjectHeight >= kTwoLineHeight)
        return { 63.5, 66, 75 };
    return { 42.5, 45, 54 };
}

PostTieLayout::Counter PostTieLayout::counter(std::string_view subject)
{
    // Cast to long before subtracting, so a subject over the limit goes negative instead of
    // wrapping: 23 characters give "5", 28 give "0" still in grey, 29 give "-1" in red.
    const long remaining = long(kSubjectLimit) - long(Text::length(subject));
    if (remaining > 5)
        return { "", ui::Color::fromRGB255(130, 130, 130) };
    const ui::Color color = remaining < 0 ? ui::Color::fromRGB255(225, 65, 35) : ui::Color::fromRGB255(130, 130, 130);
    return { std::to_string(remaining), color };
}

bool PostTieLayout::isBlank(std::string_view text)
{
    return Text::trim(text).empty();
}

PostTieLayout::Check PostTieLayout::checkSend(bool question, std::string_view subject, std::string_view content)
{
    if (question) {
        // The trimmed length is checked here while the counter counts the raw text, so 28
        // characters and two trailing spaces pass although the counter shows -2.
        const std::string trimmed = Text::trim(subject);
        if (trimmed.empty())
            return Check::EmptySubject;
        if (Text::length(trimmed) > size_t(kSubjectLimit))
            return Check::LongSubject;
    }
    return isBlank(content) ? Check::EmptyContent : Check::Ok;
}

const char* PostTieLayout::noticeFor(Check check)
{
    switch (check) {
    case Check::EmptySubject:
        return "标题不能为空";
    case Check::LongSubject:
        return "标题最多为28个字符";
    case Check::EmptyContent:
        return "内容不能为空";
    case Check::Ok:
        break;
    }
    return nullptr;
}

std::optional<double> PostTieLayout::caretOffset(int editePosition, bool descriptionEmpty, double visibleHeight,
    double caretLine, double offset)
{
    if (editePosition == 0)
        return 0.0;
    if (editePosition != 1 || descriptionEmpty)
        return std::nullopt;
    // A caret within 30 points of an edge is brought 30 inside it. At offset 0 and a visible
    // height of 300, a caret at 290 gives 290 + 30 - 300 = 20; a caret in the first 30 points of
    // the content causes no upward scroll.
    if (caretLine - offset < kCaretMargin) {
        if (caretLine - kCaretMargin > 0)
            return caretLine - kCaretMargin;
        return std::nullopt;
    }
    if (caretLine - offset > visibleHeight - kCaretMargin)
        return caretLine + kCaretMargin - visibleHeight;
    return std::nullopt;
}

std::string PostTieLayout::chipName(std::string_view catname)
{
    if (Text::length(catname) >= 6)
        return Text::substringTo(catname, 5) + "...";
    return std::string(catname);
}

PostTieLayout::Strip PostTieLayout::strip(size_t photos)
{
    Strip strip;
    const size_t shown = std::min(photos, size_t(kPhotoLimit));
    for (size_t i = 0; i < shown; ++i)
        strip.tiles.push_back({ 14 + 102.0 * double(i), 0, int(i), kTileTagBase + int(i) });
    if (shown < size_t(kPhotoLimit))
        strip.tiles.push_back({ 14 + 102.0 * double(shown), 1, int(shown), kTileTagBase + int(shown) });
    strip.contentWidth = 14 + 102.0 * double(strip.tiles.size()) + 2;
    strip.tips = Text::format("已选%ld张，还可以添加%ld张", long(photos), long(kPhotoLimit) - long(photos));
    return strip;
}

double PostTieLayout::stripEndOffset(double contentWidth, double stripWidth)
{
    return contentWidth > stripWidth ? contentWidth - stripWidth : 0;
}
