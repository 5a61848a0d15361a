#pragma once

#include "platform/gfx/Rect.h"

#include <optional>
#include <string>

class AskInfoDetailEntity;

// The question-and-answer card of a question row, from the question and its measured texts: the
// frames the cell applies and the height the lists give the row. Frames of the question part are
// in the card; those of the answer part in the answer block, which sits in the card at `answer`.
struct QuestionRow {
    static constexpr size_t kMaxPictures = 3;

    ui::Rect title; // the question, system 17
    std::string contentText; // the description, cut to 100 characters and "..." until opened
    ui::Rect content;
    std::optional<ui::Rect> contentMore; // "查看全部" under a cut description
    size_t pictureCount { 0 }; // pictures shown: none under a cut description, at most three
    ui::Rect pictures[kMaxPictures];
    bool answered { false };
    ui::Rect answer; // the answer block
    std::string answerText; // cut as the description
    ui::Rect answerContent;
    std::optional<ui::Rect> answerMore;
    ui::Rect card;

    // The card with 10 pt above it and 2 below; the last row of a list without a load-more row
    // gets 10 more.
    double height(bool lastWithoutMore) const { return card.height() + 12 + (lastWithoutMore ? 10 : 0); }
};

namespace QuestionRowLayout {

// A description or answer longer than 100 characters, not yet opened, as its first 100 characters
// and "..."; none when it is shown whole.
std::optional<std::string> cutText(const std::string& text, bool opened);

// The card of `question` in a list `width` wide. Texts are measured at width − 40, wrapped by
// words, with no height limit.
QuestionRow questionRow(const AskInfoDetailEntity& question, double width);

}
