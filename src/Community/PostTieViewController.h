#pragma once

#include "Shell/ParentController.h"

#include <memory>
#include <string>

// The question composer, presented modally.
//
// Stand-in until the community screens are built: the fields its openers set.
class PostTieViewController : public ParentController {
public:
    int postType = 0; // 0: a question
    std::string currentCid; // the channel whose categories are offered
    std::weak_ptr<ui::ViewController> delegate; // never messaged
};
