#pragma once

#include "platform/services/ShareContent.h"

#include <map>
#include <optional>
#include <string>

// What the topic page hands to the share client, and the reward request's fields.
namespace TopicShare {

struct Inputs {
    std::string title;
    std::string abstract;
    std::string url; // the topic's web address
    std::optional<std::string> thumb; // the topic's thumbnail; null or empty: the server's picture
};

// The share picture: the thumbnail, else "/kavu/images/share.png" on `server`.
std::string picture(const Inputs& in, const std::string& server);

// The content with its variant per platform; `server` gives the default picture.
services::ShareContent content(const Inputs& in, const std::string& server);

// The reward request's own fields for a share to the platform named `shareType`.
std::map<std::string, std::string> rewardFields(const std::string& shareType);

}
