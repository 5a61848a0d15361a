#pragma once

#include <string>

// Hears the like and comment counts of an article its opener shows in a row.
class ReloadNewsInfoDelegate {
public:
    virtual ~ReloadNewsInfoDelegate() = default;
    // The article id, its like count and its comment count, as texts.
    virtual void reloadNewaInfoAction_goodNum_cmtNum(const std::string& id, const std::string& goodNum, const std::string& cmtNum) = 0;
};
