#pragma once

#include "Shell/Base/ParentController.h"

#include <memory>
#include <mutex>

class UpdateManager;

namespace ui {
class ImageView;
}

// The launch-ad screen (scene "advc" of the storyboard "Main"), shown at launch when the reader
// has seen the first-run guide: the advertisement's place above a fixed bottom picture. It runs
// the start-up check; when the check chose an advertisement for this screen, the screen marks it
// showing (AppState::adsShowing), shows its picture and hands over to the drawer frame
// kAdDuration seconds later. Main thread only.
class ADViewController : public ParentController {
public:
    // Height of the fixed picture at the bottom of the screen.
    static constexpr double kBottomHeight = 120;
    // How long an advertisement stays before the hand-over.
    static constexpr double kAdDuration = 3.0;

    // The advertisement's picture (the property may be read and set from any thread).
    std::shared_ptr<ui::ImageView> adImgview() const;
    void setAdImgview(std::shared_ptr<ui::ImageView> view);
    // The fixed picture under the advertisement.
    std::shared_ptr<ui::ImageView> bottomImgview;
    std::shared_ptr<UpdateManager> updatemanager;

    // The advertisement's time is over: clears the delegate's adsShowing and hands over.
    void hideAd();

protected:
    void viewDidLoad() override;

private:
    // The check's answer: synchronise the channels when asked, and show the advertisement the
    // check chose.
    void checkFinished(bool synchronise);

    mutable std::mutex m_adMutex;
    std::shared_ptr<ui::ImageView> m_adImgview;
};
