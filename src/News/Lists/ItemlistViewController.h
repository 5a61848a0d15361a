#pragma once

#include "Shell/ParentController.h"

#include <memory>

class NewsCatogoryEntity;

// The list of one channel (also the news search, channel "-1").
//
// Stand-in until the channel lists are built: a plain screen that keeps what its opener sets.
class ItemlistViewController : public ParentController {
public:
    std::shared_ptr<NewsCatogoryEntity> categoryEntity;
    bool showOneView = false; // shown on its own, with its own title bar
};
