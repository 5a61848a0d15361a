#pragma once

#include "platform/ui/BarButtonItem.h"

#include <memory>
#include <string>
#include <vector>

namespace ui {

// What a navigation bar shows while its controller is on top: the title, the back button (unless
// hidden) and the bar items on either side. Every view controller has one.
class NavigationItem {
public:
    using Items = std::vector<std::shared_ptr<BarButtonItem>>;

    const std::string& title() const { return m_title; }
    void setTitle(std::string title) { m_title = std::move(title); }

    bool hidesBackButton() const { return m_hidesBackButton; }
    void setHidesBackButton(bool hides) { m_hidesBackButton = hides; }

    // Left items run from the left edge inwards, right items from the right edge inwards.
    const Items& leftBarButtonItems() const { return m_left; }
    void setLeftBarButtonItems(Items items) { m_left = std::move(items); }
    const Items& rightBarButtonItems() const { return m_right; }
    // The first item of each side; setting one replaces the whole side.
    std::shared_ptr<BarButtonItem> leftBarButtonItem() const { return m_left.empty() ? nullptr : m_left.front(); }
    std::shared_ptr<BarButtonItem> rightBarButtonItem() const { return m_right.empty() ? nullptr : m_right.front(); }
    void setRightBarButtonItem(std::shared_ptr<BarButtonItem> item);

private:
    std::string m_title;
    Items m_left;
    Items m_right;
    bool m_hidesBackButton { false };
};

}
