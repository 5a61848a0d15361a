#pragma once

#include "Shell/Base/ParentController.h"

#include <memory>

namespace ui {
class ScrollView;
}

// The about page "关于产品": the product's name and version, its icon and an introduction of the
// newspaper and its client, in a vertically scrolling page.
class AboutUsViewController : public ParentController {
public:
    static constexpr double kContentHeight = 620;
    // The introduction under "简介：".
    static const char* introduction();

    void viewWillAppear(bool animated) override;
    void backButtonClicked() override { goback(); }

    std::shared_ptr<ui::ScrollView> contentScrollView;

protected:
    void viewDidLoad() override;
};
