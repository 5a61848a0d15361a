#pragma once

#include "platform/gfx/Rect.h"
#include "platform/ui/TextInputTraits.h"

#include <memory>
#include <string>

namespace ui {

class View;

// What the keyboard, drawn or the desktop's, types into: a text field or a text view while it is
// the first responder. Each call does nothing and returns false when the input is not the first
// responder or its delegate refuses the edit.
class TextInput {
public:
    virtual ~TextInput() = default;

    virtual bool insertText(const std::string& text) = 0;
    // The selection, or else the character before the caret.
    virtual bool deleteBackward() = 0;
    // The return key: a field's return action, a new line in a text view.
    virtual bool insertReturn() = 0;

    // An input method's composition, drawn at the caret underlined and not yet part of the text;
    // an empty one ends it. Committing it is an insertText of the text chosen. An input that
    // loses the focus while it composes commits the composition as it stands into its text.
    virtual void setMarkedText(const std::string& text) = 0;
    virtual const std::string& markedText() const = 0;
    // The caret's bar, after any composition, in the input's own coordinates.
    virtual Rect caretRect() const = 0;
    virtual const TextInputTraits& inputTraits() const = 0;

    // Whether the caret is drawn now: a window on the desktop makes it blink; elsewhere it stays on.
    static bool caretShown();
    static void setCaretShown(bool shown);

    // The input a Tab (or, `backwards`, a Shift+Tab) moves to from `current` among the text inputs
    // a reader can reach under `root`: shown, taking touches and lying within its window, in
    // reading order (top to bottom, then left to right); round from the last to the first. Without
    // a current one among them, the first (or the last). Null when there is none.
    static std::shared_ptr<View> nextInOrder(View& root, const View* current, bool backwards);
};

}
