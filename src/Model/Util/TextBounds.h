#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace ui {
struct Font;
}

// The most of a reader's or the server's text a screen shows where a row is as tall as its text:
// a longer text shows its first characters and "…". Far beyond any real comment, message or
// title, so that only a pasted or hostile text is ever cut, and laying such a text out costs no
// more than a screenful.
namespace TextBounds {

// A comment's text opened whole, and the quoted comment in its box (a comment's text folds after
// 50 characters until opened).
constexpr size_t kCommentCharacters = 1000;
// An inbox message's title (a push alert holds a few hundred at most).
constexpr size_t kMessageCharacters = 500;
// A title, abstract or introduction a list or topic row shows whole.
constexpr size_t kRowTextCharacters = 500;
// A question draft's title and description as they come back into the composer (a title is sent
// with at most 28 characters).
constexpr size_t kDraftTitleCharacters = 500;
constexpr size_t kDraftContentCharacters = 10000;

// The text whole when it holds at most `characters` UTF-16 units, else its first ones and "…".
// Reads no further into the text than the bound.
std::string shown(std::string_view text, size_t characters);

// The height of the text shown within `characters` in `font` wrapped within `width`: a row as
// tall as it, whose label shows the lines that fit, the last cut with "…".
double heightShown(std::string_view text, const ui::Font& font, double width, size_t characters = kRowTextCharacters);

}
