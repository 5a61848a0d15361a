#pragma once

#include "platform/base/RunLoop.h"
#include "platform/ui/View.h"

#include <functional>
#include <map>
#include <memory>
#include <vector>

class BlockUnit;
class NavsView;

class NavsViewDelegate {
public:
    virtual ~NavsViewDelegate() = default;
    virtual void navsDidClicked(const std::shared_ptr<BlockUnit>& block) = 0;
};

// When a tapped block reports. A release reports the block 0.2 s later; a repeated touch-down
// (the second tap of a double tap) cancels that pending report and reports at once, and the
// release that ends the repeated tap reports nothing, so a double tap reports the block once.
class NavsTapScheduler {
public:
    static constexpr double kDelay = 0.2;
    using Report = std::function<void(int index)>;

    explicit NavsTapScheduler(Report report) : m_report(std::move(report)) { }
    ~NavsTapScheduler();
    NavsTapScheduler(const NavsTapScheduler&) = delete;
    NavsTapScheduler& operator=(const NavsTapScheduler&) = delete;

    void released(int index);
    void repeatedTouchDown(int index);

private:
    struct Pending {
        std::vector<base::TaskHandle> reports;
        bool swallowRelease { false };
    };
    Report m_report;
    std::map<int, Pending> m_pending;
    // Scheduled reports hold this, so that they do nothing once the scheduler is gone.
    std::shared_ptr<bool> m_alive { std::make_shared<bool>(true) };
};

// A row of equally wide navigation pictures, 14 pt apart, 10 pt above and below, as high as
// the first block's ratio makes them; a tapped block reaches the delegate.
class NavsView : public ui::View {
public:
    // The view's frame and the block size, for n blocks on a screen `width` wide, in single
    // precision as the platform computes them.
    struct Geometry {
        float blockWidth { 0 };
        float blockHeight { 0 };
        ui::Rect frame;
        ui::Rect block(size_t index) const;
    };
    static Geometry geometry(const std::vector<std::shared_ptr<BlockUnit>>& navs, double width);

    // Keeps the blocks and computes the block size from the first; builds nothing yet. Callers
    // pass one block or more.
    static std::shared_ptr<NavsView> initWithNavs(std::vector<std::shared_ptr<BlockUnit>> navs);
    NavsView();

    // The height of a list row for these blocks. It takes 15 x n from the width where the view
    // takes 14 x (n + 1), so the row stands (14 - n) x ratio / n taller than the view.
    static float navsheight(const std::vector<std::shared_ptr<BlockUnit>>& navs, double width);
    static float navsheight(const std::vector<std::shared_ptr<BlockUnit>>& navs);

    std::vector<std::shared_ptr<BlockUnit>> navs;
    std::weak_ptr<NavsViewDelegate> delegate;
    float blockWidth() const { return m_geometry.blockWidth; }
    float blockHeight() const { return m_geometry.blockHeight; }

    // Rebuilds the pictures and their buttons (tags 100 + i) from `navs`, at the block size fixed
    // at creation. Each button reports its own block's index.
    void reloadData();
    // Sends block `index` to the delegate; an index past the blocks sends nothing.
    void action(int index);

private:
    Geometry m_geometry;
    NavsTapScheduler m_taps;
};
