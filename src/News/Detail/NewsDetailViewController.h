#pragma once

#include "Model/Entity/NewsUnit.h"
#include "Model/Request/ApiConfig.h"
#include "Shell/ParentController.h"
#include "platform/base/Text.h"

#include <memory>
#include <string>

namespace ui {
class PanGestureRecognizer;
}

// The article screen.
//
// Stand-in until the article screens are built: the fields its openers set, the address it
// loads, and what the drag-back navigation sends it.
class NewsDetailViewController : public ParentController {
public:
    std::string funcString; // "news" for an article of the news lists
    std::string strId; // the article id
    std::shared_ptr<NewsUnit> newsunit; // optional: the opening row, whose funcstr is the id
    int newsStyle = 0; // 0 for a plain article

    // The article's address; the id is a text and travels percent-encoded.
    std::string detailAddress() const { return ApiConfig::apiUrl("news.php?m=detail&id=" + base::Text::percentEncode(strId)); }

    // A drag-back pan ended or was cancelled while this screen was on top: the article enables
    // its own page scrolling again.
    virtual void mlnavigationPanEnded(ui::PanGestureRecognizer& /*recognizer*/) { }
    // A pan handed on towards the right drawer; the article does nothing with it.
    virtual void passPanRecognier(ui::PanGestureRecognizer& /*recognizer*/) { }
};
