#pragma once

#include "platform/services/ShareContent.h"

#include <optional>
#include <string>
#include <vector>

// What the article hands to the share client, and the reward name of a finished share.
namespace ArticleShare {

// The reward request's name of a platform code; the empty text for a code outside the table.
std::string rewardName(int platform);

// The platforms of the article's sheet, in their order (QZone is prepared but not offered).
std::vector<int> sheetPlatforms();

// The share picture: the address when it is set and not empty, else the server's default
// picture; for QZone (`orNothing`) no picture instead of the default.
std::string pictureFor(const std::optional<std::string>& address, const std::string& server, bool orNothing = false);

struct Inputs {
    std::string title;
    std::string url;
    std::optional<std::string> abstract; // nullopt: the reply held a null
    std::string picture; // pictureFor(...)
    std::string qzonePicture; // pictureFor(..., true)
};

// The content of one share. `description` is the screen's description of the last share: a
// null abstract keeps it, otherwise it becomes the abstract, or the address for an empty one.
services::ShareContent build(const Inputs& in, std::string& description);

}
