#pragma once

// The tags the question rows give their buttons, so that a button can be found by its row. The
// buttons' actions carry their row themselves; nothing reads a row back out of a tag.
namespace QuestionTags {

inline constexpr int kPictureBase = 180000;
inline constexpr int kContentMoreBase = 190000;
inline constexpr int kAnswerMoreBase = 200000;

inline constexpr int picture(int row, int index) { return kPictureBase + 3 * row + index; }
inline constexpr int contentMore(int row) { return kContentMoreBase + row; }
inline constexpr int answerMore(int row) { return kAnswerMoreBase + row; }

}
