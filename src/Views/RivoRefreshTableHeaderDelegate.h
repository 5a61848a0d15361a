#pragma once

#include "platform/base/Date.h"

#include <optional>

namespace ui {
class View;
}

// How the pull-down header and the load-more footer talk to their owner. They tell the two apart
// by the source of a trigger: 0 the header, 1 the footer.
class RivoRefreshTableHeaderDelegate {
public:
    virtual ~RivoRefreshTableHeaderDelegate() = default;
    // A load is wanted: 0 reload the first page, 1 load the next page.
    virtual void rivoRefreshTableHeaderDidTriggerRefresh(int source) = 0;
    // True while the owner's load runs; the views then ignore pulls and releases.
    virtual bool rivoRefreshTableHeaderDataSourceIsLoading(ui::View& view) = 0;
    // The time shown as the last update; an owner without one leaves the label empty.
    virtual std::optional<base::Date> rivoRefreshTableHeaderDataSourceLastUpdated(ui::View&) { return std::nullopt; }
};
