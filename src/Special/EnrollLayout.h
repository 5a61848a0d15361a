#pragma once

#include "platform/gfx/Font.h"
#include "platform/gfx/Rect.h"

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

class EnrollEntity;
class SpecialType;

// The enrolment form of a special topic as plain values: every frame of the form, from its
// block and the measured intro, and the rules that place its tiles and lift the page over the
// keyboard. The form view, the page's row height and the tests read the same values.
namespace EnrollLayout {

// The kinds of field; any other type shows its caption only, empty, and asks for nothing.
enum class Kind { Text, TextArea, Radio, Checkbox, Pictures, Video, Other };
Kind kindOf(const EnrollEntity& field);

// The choices of a radio or checkbox field: its value cut at "/" ("" gives one empty choice).
std::vector<std::string> choices(const std::string& value);
// The picture tiles of a "pic" field: its value as an integer, none below 1, at most kMostTiles.
constexpr size_t kMostTiles = 100;
size_t tileCount(const std::string& value);

// A text fitted into its room: the font it is drawn in and the lines it takes.
struct TextFit {
    ui::Font font;
    int lines { 1 };
    bool operator==(const TextFit&) const = default;
};
// Texts that do not fit their room shrink, but not below this size.
constexpr double kSmallestFontSize = 10;
// `font` when the text fits `roomWidth` on one line; otherwise the largest whole size down to
// kSmallestFontSize at which it does; otherwise the text wraps over up to `maxLines` lines, at
// the largest size at which it then fits; otherwise it takes the smallest size and `maxLines`
// lines and is cut with "…". Measured with the current text measurer.
TextFit fitText(std::string_view text, const ui::Font& font, double roomWidth, int maxLines);

// A choice's title keeps this far from the button's border on either side.
constexpr double kChoiceTitleInset = 5;

// One field of the form, in the form view's coordinates.
struct Field {
    Kind kind { Kind::Other };
    // Empty for another type. It ends where the controls beside it begin, and grows in height,
    // about the same middle, when its text wraps.
    ui::Rect caption;
    TextFit captionFit { ui::Font::boldSystemFont(17) };
    ui::Rect editor; // the text field, or the text box
    ui::Rect box; // the border around a text box
    std::optional<ui::Rect> hint; // a text box's hint, when its value names a maximum
    std::optional<ui::Rect> underline; // the line under a text field
    std::vector<ui::Rect> choices; // radio and checkbox buttons
    std::vector<TextFit> choiceFits; // their titles, one line each within the insets
    std::vector<ui::Rect> tiles; // picture tiles, or the one video tile
    std::optional<ui::Rect> separator; // the line under the field; none under the last one
    double height { 0 }; // what the field adds to the form
};

struct Form {
    // The intro as measured: a long one cut with "…" (TextBounds).
    std::string introText;
    ui::Rect intro;
    ui::Rect introLine;
    // After a submission on this page: the button for a further enrolment, and no fields.
    std::optional<ui::Rect> addAnother;
    std::vector<Field> fields; // one per field of the block, in its order
    std::optional<ui::Rect> submit;
    double height { 0 };
};

// The form of a style-9 block for a screen of `width`, before (`hasSign` false) or after a
// submission on this page. The intro is measured in the system font of 15 within 294 pt.
Form form(const SpecialType& block, bool hasSign, double width);

// How tile i of a picture field shows while the form holds `pictures` pictures: the picture of
// the same index, the one empty tile after them, or hidden.
enum class Tile { Picture, Empty, Hidden };
Tile tile(size_t index, size_t pictures);

// How far the page moves up for an editor whose centre is `centreY` in a page `viewHeight`
// high (a text box reserves more room under it than a text field); none when it clears the
// 216 pt keyboard.
constexpr double kKeyboardHeight = 216;
std::optional<double> keyboardLift(double viewHeight, double centreY, bool textBox);

}
