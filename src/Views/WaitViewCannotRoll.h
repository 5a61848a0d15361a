#pragma once

#include "Views/WaitView.h"

// The loading view without its circle: the text alone.
class WaitViewCannotRoll : public WaitView {
public:
    explicit WaitViewCannotRoll(ui::Rect frame);
};
