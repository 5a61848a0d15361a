#pragma once

#include "platform/gfx/TextAlignment.h"

namespace ui {

// How the lines of a paragraph are laid out. Spacings and the indent are in points: line spacing
// is added between the lines of a paragraph, paragraph spacing after a paragraph that another
// follows, and the first line of each paragraph starts `firstLineHeadIndent` in from the left.
struct ParagraphStyle {
    double lineSpacing { 0 };
    double paragraphSpacing { 0 };
    TextAlignment alignment { TextAlignment::Natural };
    double firstLineHeadIndent { 0 };
    LineBreakMode lineBreakMode { LineBreakMode::WordWrap };

    bool operator==(const ParagraphStyle&) const = default;
};

}
