#pragma once

#include "Views/CommonActivityView.h"

// A text-only notice in the busy overlay's square, which dismisses itself after 1 s.
class CommonAutoAlertView : public CommonActivityView {
public:
    using CommonActivityView::CommonActivityView;
    static std::shared_ptr<CommonAutoAlertView> initWithMsg(const std::string& message);
};
