#pragma once

#include "Shell/Base/AreaSettings.h"
#include "platform/ui/ScrollViewDelegate.h"
#include "platform/ui/View.h"

#include <memory>
#include <string>
#include <vector>

class NewsCatogoryEntity;

namespace ui {
class Button;
class ImageView;
class ScrollView;
}

// What the channel bar tells its owner, the home screen.
class TopScrollViewDelegate {
public:
    virtual ~TopScrollViewDelegate() = default;
    // The add button was tapped.
    virtual void setTopScrollContent() { }
    // A tab that is not selected was tapped.
    virtual void topScrollViewDidSelectedNewItem(int index) = 0;
};

// The strip of channel tabs at the bottom of the home's title bar: one text tab per channel in a
// horizontally scrolling strip, the selected one red and larger, the local channel's tab named
// after the chosen city, and a fixed add button at the right end. A tap on a tab only tells the
// delegate; the selection moves when the pager reports the page it stopped on.
class TopScrollView : public ui::View, public ui::ScrollViewDelegate {
public:
    static constexpr double kLeftX = 7;
    static constexpr double kGap = 3;
    static constexpr double kMoreWidth = 9;
    static constexpr double kCharacterWidth = 18;
    static constexpr double kTabHeight = 36;
    static constexpr double kAddWidth = 40;
    static constexpr int kTabTagBase = 100;
    static constexpr const char* kLocalName = "本地";
    static constexpr const char* kSelectedCityKey = AreaSettings::kSelectedCityKey;

    // --- Decisions, kept apart from the views ---
    // 18 pt per character of the name plus 9.
    static double tabWidth(const std::string& name);
    struct Layout {
        std::vector<double> x;
        std::vector<double> width;
        double contentWidth = kLeftX;
    };
    // Tabs from x 7 with a gap of 3; the content ends 3 past the last tab.
    static Layout layout(const std::vector<std::string>& names);
    // The strip's offset that brings tab i into view from offset o in a strip s wide: its own
    // edge onto the strip's edge, and the neighbour on either side that is cut off brought in too.
    static double offsetFor(const Layout& layout, size_t i, double o, double s);

    explicit TopScrollView(ui::Rect frame);

    // Rebuilds every tab; keeps the selection in range; never scrolls the strip.
    void setTopItemsArray(std::vector<std::shared_ptr<NewsCatogoryEntity>> items);
    const std::vector<std::shared_ptr<NewsCatogoryEntity>>& topItemsArray() const { return m_items; }
    // Selects tab i at once and scrolls the strip to it (the pager stopped on page i).
    void adjustScrViewOffSetAfterDecelerating(int index);
    // Selects tab i after a short animation and scrolls the strip to it (the channels changed).
    void adjustViewByContentViewTag(int index);
    // Scrolls the strip, animated, so that tab i and its cut-off neighbours show.
    void adjustScrollViewContentX(int index);
    // Labels the local channel's tab with the stored city, when one is stored (its width stays).
    void showSelectedCity();

    int selectedIndex = 0;
    int localBtnIndex = -1;
    std::weak_ptr<TopScrollViewDelegate> topdelegate;
    std::shared_ptr<ui::ScrollView> scrollView;
    std::shared_ptr<ui::Button> addBtn;
    std::shared_ptr<ui::Button> tab(int index);

private:
    void selectItem(int index);
    void markSelected(int index, bool selected);
    std::vector<std::shared_ptr<NewsCatogoryEntity>> m_items;
    Layout m_layout;
    std::shared_ptr<ui::ImageView> m_shade;
};
