#pragma once

#include "platform/ui/ViewController.h"

// The launch-ad screen (scene "advc" of the storyboard "Main"), shown while the app starts when
// the first-run guide was seen before.
//
// Placeholder until the launch-ad screen is built: a plain screen that runs no start-up check
// and shows no advertisement; only its hand-over call is in place.
class ADViewController : public ui::ViewController {
public:
    // The advertisement's time is over: clears the delegate's adsShowing and hands over.
    void hideAd();
};
