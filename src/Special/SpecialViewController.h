#pragma once

#include "Model/Entity/NewsUnit.h"
#include "Model/Request/ApiConfig.h"
#include "News/Lists/HomeTableViewController.h"
#include "platform/base/Text.h"

#include <memory>
#include <string>

// The special-topic page, a list screen of its own kind: made plain, given `newsunit` (whose
// funcstr is the topic's id) and optionally `par`, then pushed.
//
// Stand-in until the special-topic screens are built: a titled page under the common title bar
// that takes over the news list's loading and table (it lists nothing and carries no search
// header) and keeps the address its topic loads.
class SpecialViewController : public HomeTableViewController {
public:
    SpecialViewController() { showSubject = true; }

    std::shared_ptr<NewsUnit> newsunit;

    // The topic's page address; the id is a text and travels percent-encoded.
    std::string topicAddress(int pageNumber) const
    {
        const std::string id = newsunit ? newsunit->funcstr : std::string();
        return ApiConfig::apiUrl(base::Text::format("news.php?m=zview&cid=%s&page=%d", base::Text::percentEncode(id).c_str(), pageNumber));
    }

    void startLoadDataWithRollingWait() override { }
    void getData() override { }
    void getMoreData() override { }
    int tableView_numberOfRowsInSection(ui::TableView&, int) override { return 0; }
    void backButtonClicked() override;

protected:
    void viewDidLoad() override;
};
