#pragma once

#include "platform/ui/ViewController.h"

#include <functional>

// The first-run guide (scene "guidevc" of the storyboard "Main"), shown while the app starts until
// the reader has left it once.
//
// Placeholder until the guide is built: a plain screen without pictures; leaving it (exit) runs
// the block the delegate gave it, as the real guide's start button does.
class GuideViewController : public ui::ViewController {
public:
    // Run when the guide is left; set by the application's delegate.
    std::function<void()> button1Block;

    void exit()
    {
        if (button1Block)
            button1Block();
    }
};
