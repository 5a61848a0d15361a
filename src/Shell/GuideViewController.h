#pragma once

#include "Shell/Base/ParentController.h"
#include "platform/ui/PageControl.h"
#include "platform/ui/ScrollViewDelegate.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

class UpdateManager;

namespace ui {
class Button;
class GestureRecognizer;
class ImageView;
class ScrollView;
}

// The guide's page dots.
using GuidePageControl = ui::PageControl;

// The first-run guide (scene "guidevc" of the storyboard "Main"), shown at launch until the
// reader has left it once: four full-screen pictures for the screen's height, paged sideways
// over a background picture, with page dots. The last page shows a start button in place of the
// dots; the button, or a leftward pan on the last page, leaves the guide (button1Block). The
// guide also runs the start-up check and synchronises the channels when it asks for it; it
// ignores the advertisements. Main thread only.
class GuideViewController : public ParentController, public ui::ScrollViewDelegate {
public:
    // The scene's views, made when the view loads.
    std::shared_ptr<ui::ScrollView> scrollview;
    std::shared_ptr<GuidePageControl> pageCtrl;
    std::shared_ptr<ui::ImageView> bkImgView;
    // The picture names of this screen's height.
    std::vector<std::string> guides;
    // The start button, made each time the last page is reached.
    std::shared_ptr<ui::Button> button;
    std::shared_ptr<UpdateManager> updatemanager;
    // Run when the guide is left; set by the application's delegate.
    std::function<void()> button1Block;

    // Leaves the guide: runs button1Block.
    void exit();
    // The screen's own pan, and the scroll view's pan from the last page: leaves the guide on a
    // pan that begins leftward.
    void swipeGuideView(ui::GestureRecognizer& recognizer);
    // Added to the scroll view's own pan: passes it on to swipeGuideView on the last page.
    void scrollHandlePan(ui::GestureRecognizer& recognizer);

    // The page dots follow the offset; the button gives way to the dots before the third page.
    void scrollViewDidScroll(ui::ScrollView& scrollView) override;
    // Settled on the last page: the start button fades in and the dots out.
    void scrollViewDidEndDecelerating(ui::ScrollView& scrollView) override;

protected:
    void viewDidLoad() override;
};
