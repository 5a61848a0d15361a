#pragma once

// The tags the question rows give their buttons, and what the list reads back out of them.
namespace QuestionTags {

inline constexpr int kPictureBase = 180000; // + 3 x row + picture
inline constexpr int kContentMoreBase = 190000; // + row
inline constexpr int kAnswerMoreBase = 200000; // + row

struct Picture {
    int row;
    int index;
    bool operator==(const Picture&) const = default;
};
inline Picture picture(int tag) { return { (tag - kPictureBase) / 3, (tag - kPictureBase) % 3 }; }

}
