#pragma once

namespace ui {

enum class TextAlignment { Left, Center, Right, Justified, Natural };

// How a line that does not fit is broken or shortened.
enum class LineBreakMode { WordWrap, CharWrap, Clip, TruncatingHead, TruncatingTail, TruncatingMiddle };

}
