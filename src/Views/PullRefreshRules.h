#pragma once

#include "platform/gfx/EdgeInsets.h"

#include "platform/base/Date.h"

#include <optional>
#include <string>

// The states of the pull-down header and the load-more footer.
enum RivoRefreshState : int {
    RivoRefreshPulling = 0, // armed: letting go now loads
    RivoRefreshNormal = 1,
    RivoRefreshLoading = 2,
};

// What the header and the footer decide from a scroll position, without any view: the views
// only apply the answers. y is the scroll view's vertical content offset (negative when the
// content is pulled down); `ownerBusy` is the owner's answer to "is a load running".
struct PullRefreshRules {
    // One did-scroll: the state to enter and the insets to set, each only when it changes.
    struct Step {
        std::optional<int> state;
        std::optional<ui::EdgeInsets> insets;
        bool operator==(const Step&) const = default;
    };

    // Search mode: a search bar sits above the list on system version 7 or later.
    static bool searchMode(bool hasSearchBar);

    // The header's top inset while loading (the most the content is held down).
    static double headerLoadingInset(bool searchMode) { return searchMode ? 124 : 60; }
    // The header's top inset at rest.
    static double headerRestingInset(bool searchMode) { return searchMode ? 64 : 0; }
    // A drag above this offset (strictly) arms the header.
    static double headerArmOffset(bool searchMode) { return searchMode ? -129 : -65; }
    // A release at or above this offset triggers the header.
    static double headerReleaseOffset(bool searchMode) { return searchMode ? -125 : -65; }

    static Step headerDidScroll(int state, double y, bool dragging, bool ownerBusy, bool searchMode, ui::EdgeInsets current);
    static bool headerReleaseTriggers(double y, bool ownerBusy, bool searchMode);

    // The footer measures b = y + visible height against L = content height + 20.
    static Step footerDidScroll(int state, double y, double visibleHeight, double contentHeight, bool dragging,
        bool ownerBusy, float regionHeight, ui::EdgeInsets current);
    static bool footerReleaseTriggers(double y, double visibleHeight, double contentHeight, bool ownerBusy);

    // The last-update text: "上次更新: " and the date as "MM-dd hh:mm", or "yy-MM-dd hh:mm" with
    // the year (the footer's). Both views store it under LastRefreshKey.
    static std::string lastUpdatedText(base::Date date, bool withYear);
    static constexpr const char* LastRefreshKey = "RivoRefreshTableView_LastRefresh";
};
