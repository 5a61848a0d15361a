#include "platform/ui/TextInput.h"

#include "platform/base/ProcessContext.h"

namespace ui {

namespace {

struct CaretState {
    bool shown { true };
};

CaretState& caret()
{
    return base::ProcessContext::current().service<CaretState>();
}

}

bool TextInput::caretShown() { return caret().shown; }

void TextInput::setCaretShown(bool shown) { caret().shown = shown; }

}
