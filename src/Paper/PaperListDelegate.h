#pragma once

#include <string>

class PaperAreaEntity;

// What the printed paper's list form asks of the page view it lies over.
class PaperListDelegate {
public:
    virtual ~PaperListDelegate() = default;
    // Load `day`: from the server only (`refresh`), or its stored copy first after emptying.
    virtual void getDataAction_refresh(const std::string& day, bool refresh) = 0;
    // Move the page view to the edition at `index`.
    virtual void reSetBannerRowAction(int index) = 0;
    // 1 leaves the printed paper, 0 turns back to the page view, any other value does nothing.
    virtual void backAction(int kind) = 0;
    virtual void showEntityInfoAction(const PaperAreaEntity& area) = 0;
};
