/*
 * Decides from plain numbers when a pulled list arms, disarms and starts loading, and which insets
 * it gets. Nothing is remembered between calls: the caller passes in the present state and insets
 * and applies the returned Step, where an empty field means no change. The release checks do not
 * look at the state.
 */
#include "Views/PullRefreshRules.h"

#include "platform/base/DateFormat.h"
#include "platform/base/Device.h"
#include "platform/base/Text.h"

#include <algorithm>

namespace {

// How far past its end the footer must be pulled.
constexpr double FooterPullDistance = 20;

// The comparison is strict: with content 1000 high and 500 visible, y = 520 is not enough and 521
// is.
bool pulledPastFooter(double y, double visibleHeight, double contentHeight)
{
    return y + visibleHeight > contentHeight + FooterPullDistance;
}

}

bool PullRefreshRules::searchMode(bool hasSearchBar)
{
    return hasSearchBar && base::Text::doubleValue(base::Device::systemVersion()) >= 7.0;
}

PullRefreshRules::Step PullRefreshRules::headerDidScroll(int state, double y, bool dragging, bool ownerBusy,
    bool searchMode, ui::EdgeInsets current)
{
    Step step;
    if (state == RivoRefreshLoading) {
        // The inset follows the content back up but stays within the loading inset: outside search
        // mode, y = -100 gives 60, -30 gives 30 and 10 gives 0.
        double top = std::min(std::max(-y, 0.0), headerLoadingInset(searchMode));
        step.insets = ui::EdgeInsets { top, 0, 0, 0 };
        return step;
    }
    if (!dragging)
        return step;
    double arm = headerArmOffset(searchMode);
    // Exactly at the arm offset neither branch applies, so the state stays as it is.
    if (state == RivoRefreshPulling && y > arm && y < 0 && !ownerBusy)
        step.state = RivoRefreshNormal;
    else if (state == RivoRefreshNormal && y < arm && !ownerBusy)
        step.state = RivoRefreshPulling;
    double rest = headerRestingInset(searchMode);
    // Only the top is compared, but a change also zeroes the other three sides.
    if (current.top != rest)
        step.insets = ui::EdgeInsets { rest, 0, 0, 0 };
    return step;
}

bool PullRefreshRules::headerReleaseTriggers(double y, bool ownerBusy, bool searchMode)
{
    return y <= headerReleaseOffset(searchMode) && !ownerBusy;
}

PullRefreshRules::Step PullRefreshRules::footerDidScroll(int state, double y, double visibleHeight,
    double contentHeight, bool dragging, bool ownerBusy, float regionHeight, ui::EdgeInsets current)
{
    Step step;
    if (state == RivoRefreshLoading) {
        step.insets = ui::EdgeInsets { 0, 0, regionHeight, 0 };
        return step;
    }
    if (!dragging)
        return step;
    if (state == RivoRefreshNormal && pulledPastFooter(y, visibleHeight, contentHeight) && !ownerBusy)
        step.state = RivoRefreshPulling;
    else if (state == RivoRefreshPulling && y + visibleHeight < contentHeight + FooterPullDistance && !ownerBusy)
        step.state = RivoRefreshNormal;
    if (current.top != 0)
        step.insets = ui::EdgeInsets {};
    return step;
}

bool PullRefreshRules::footerReleaseTriggers(double y, double visibleHeight, double contentHeight, bool ownerBusy)
{
    return !ownerBusy && pulledPastFooter(y, visibleHeight, contentHeight);
}

std::string PullRefreshRules::lastUpdatedText(base::Date date, bool withYear)
{
    // With the year, "2024-03-05 10:20" loses its first two characters below and becomes "24-03-05
    // 10:20".
    std::string when = base::DateFormat::format(date, withYear ? "yyyy-MM-dd hh:mm" : "MM-dd hh:mm");
    // Two-digit year: the formatter knows only four.
    if (withYear)
        when.erase(0, 2);
    return "上次更新: " + when;
}
