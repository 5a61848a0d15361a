#pragma once

#include "Model/Entity/NewsUnit.h"
#include "Model/Request/ApiConfig.h"
#include "News/Lists/HomeTableViewController.h"
#include "platform/base/Text.h"

#include <memory>
#include <string>

// The special-topic page, a list screen of its own kind.
//
// Stand-in until the special-topic screens are built: the row that opens it, whose funcstr is
// the topic's id, and the address it loads.
class SpecialViewController : public HomeTableViewController {
public:
    std::shared_ptr<NewsUnit> newsunit;

    // The topic's page address; the id is a text and travels percent-encoded.
    std::string topicAddress(int pageNumber) const
    {
        const std::string id = newsunit ? newsunit->funcstr : std::string();
        return ApiConfig::apiUrl(base::Text::format("news.php?m=zview&cid=%s&page=%d", base::Text::percentEncode(id).c_str(), pageNumber));
    }
};
