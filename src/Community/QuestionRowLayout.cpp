/*
 * Works down a question card and turns its texts into frames: title, description, then either the
 * toggle under a cut description or a row of pictures, and last the answer block. A running height
 * carries the bottom of one part to the next and ends as the card's own height, so a change to one
 * part moves what follows.
 */
#include "Community/QuestionRowLayout.h"

#include "Model/Entity/AskInfoDetailEntity.h"
#include "Model/Util/SystemUtils.h"
#include "platform/base/Text.h"
#include "platform/gfx/Font.h"

#include <algorithm>

namespace QuestionRowLayout {

namespace {

constexpr size_t kCutLength = 100;

double textHeight(const std::string& text, double fontSize, double width)
{
    return SystemUtils::heightForString_withFont_withWidth(text, ui::Font::systemFont(fontSize), width - 40);
}

}

std::optional<std::string> cutText(const std::string& text, bool opened)
{
    if (opened || base::Text::length(text) <= kCutLength)
        return std::nullopt;
    return base::Text::substringTo(text, kCutLength) + "...";
}

QuestionRow questionRow(const AskInfoDetailEntity& question, double width)
{
    QuestionRow row;
    // The card is 20 narrower than the list and its texts are inset 10 on both sides: 280 in a
    // list 320 wide. textHeight subtracts the same 40; if the two differed, lines would wrap
    // otherwise than measured.
    const double textWidth = width - 40;
    const double titleHeight = textHeight(question.question, 17, width);
    row.title = { 10, 45, textWidth, titleHeight + 1 };

    const double top = titleHeight + 55;
    const auto cutContent = cutText(question.content, question.isContentOpen);
    row.contentText = cutContent ? *cutContent : question.content;
    const double contentHeight = textHeight(row.contentText, 15, width);
    row.content = { 10, top, textWidth, contentHeight + 1 };
    double height = top + contentHeight + 15;
    if (cutContent) {
        // Overlaps the 15 of padding just added: with height 126 the toggle spans 116 to 141, and
        // the card grows to 151.
        row.contentMore = ui::Rect { 8, height - 10, 65, 25 };
        height += 25;
    } else if (!question.imgs.empty()) {
        row.pictureCount = std::min(question.imgs.size(), QuestionRow::kMaxPictures);
        // Pictures start at x 10, 105 and 200, 5 apart; the 83 added below is their height of 68
        // plus 15.
        for (size_t i = 0; i < row.pictureCount; ++i)
            row.pictures[i] = { 10 + 95 * double(i), height, 90, 68 };
        height += 83;
    }

    row.answered = !question.answer.empty();
    if (row.answered) {
        const auto cutAnswer = cutText(question.answer, question.isAnswerOpen);
        row.answerText = cutAnswer ? *cutAnswer : question.answer;
        const double answerHeight = textHeight(row.answerText, 15, width);
        row.answerContent = { 10, 45, textWidth, answerHeight + 1 };
        if (cutAnswer)
            row.answerMore = ui::Rect { 8, answerHeight + 50, 65, 25 };
        // The answer starts at 45, so 60 leaves 15 beneath it; with a toggle ending at
        // answerHeight + 75, 85 leaves 10.
        const double blockHeight = answerHeight + (cutAnswer ? 85 : 60);
        row.answer = { 0, height, width - 20, blockHeight };
        height += blockHeight;
    }
    row.card = { 10, 10, width - 20, height };
    return row;
}

}
