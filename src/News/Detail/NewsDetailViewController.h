#pragma once

#include "Shell/ParentController.h"

namespace ui {
class PanGestureRecognizer;
}

// The article screen.
//
// Stand-in until the article screens are built: only what the drag-back navigation sends it.
class NewsDetailViewController : public ParentController {
public:
    // A drag-back pan ended or was cancelled while this screen was on top: the article enables
    // its own page scrolling again.
    virtual void mlnavigationPanEnded(ui::PanGestureRecognizer& /*recognizer*/) { }
    // A pan handed on towards the right drawer; the article does nothing with it.
    virtual void passPanRecognier(ui::PanGestureRecognizer& /*recognizer*/) { }
};
