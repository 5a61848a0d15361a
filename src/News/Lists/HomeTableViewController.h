#pragma once

#include "Model/Entity/NewsCatogoryEntity.h"
#include "Model/Request/ApiConfig.h"
#include "Shell/TablePullFreshParentVC.h"
#include "platform/base/Text.h"

#include <memory>
#include <string>

// One channel list.
//
// Stand-in until the channel lists are built: the channel it shows and the address of a page.
class HomeTableViewController : public TablePullFreshParentVC {
public:
    std::shared_ptr<NewsCatogoryEntity> topForumunit; // cid: the channel id; typeName: its title

    // A page of the channel's list; the channel id is a text and travels percent-encoded.
    std::string listAddress(int pageNumber) const
    {
        const std::string cid = topForumunit ? topForumunit->cid : std::string();
        return ApiConfig::apiUrl(base::Text::format("news.php?m=list&cid=%s&page=%d", base::Text::percentEncode(cid).c_str(), pageNumber));
    }
};
