/*
 * Sets a clear background at construction, so what lies beneath stays visible.
 */
#pragma once

#include "platform/ui/View.h"

// A clear cover.
class CoverView : public ui::View {
public:
    CoverView() : CoverView(ui::Rect {}) { }
    explicit CoverView(ui::Rect frame) : View(frame) { setBackgroundColor(ui::Color::clearColor()); }
};
