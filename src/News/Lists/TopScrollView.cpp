/*
 * Lays out a row of tab buttons from their names, keeps one of them marked and scrolls the strip
 * so that it shows. setTopItemsArray computes m_layout and makes the buttons, which are later
 * found again by tag through tab(). A tap goes through selectItem to the delegate and changes
 * nothing here; the owner answers with adjustScrViewOffSetAfterDecelerating or
 * adjustViewByContentViewTag, which move selectedIndex and the marking. Both scroll by offsetFor,
 * which reads m_layout, so the layout and the buttons must be replaced together.
 */
#include "News/Lists/TopScrollView.h"

#include "Model/Entity/NewsCatogoryEntity.h"
#include "platform/base/Text.h"
#include "platform/base/UserDefaults.h"
#include "platform/gfx/Color.h"
#include "platform/gfx/Image.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/ScrollView.h"

namespace {

const ui::Color kTabColor = ui::Color::fromRGB255(4, 62, 136);
const ui::Color kSelectedColor = ui::Color::fromRGB255(212, 44, 44);
// Tab widths come from kCharacterWidth whichever font is set, so changing between the two sizes
// needs no new layout.
constexpr double kSelectedFont = 17;
constexpr double kFont = 14;
constexpr double kShadeWidth = 6;
constexpr double kAddHeight = 32;
constexpr double kSelectDelay = 0.25;

}

double TopScrollView::tabWidth(const std::string& name)
{
    // Counted in characters, not bytes: a name of two characters gives 18 * 2 + 9 = 45.
    return kCharacterWidth * double(base::Text::length(name)) + kMoreWidth;
}

TopScrollView::Layout TopScrollView::layout(const std::vector<std::string>& names)
{
    Layout result;
    double x = kLeftX;
    for (const auto& name : names) {
        const double width = tabWidth(name);
        result.x.push_back(x);
        result.width.push_back(width);
        // Two names of two characters stand at x 7 and 7 + 45 + 3 = 55, and the content ends at
        // 103. Without names it stays at kLeftX.
        x += width + kGap;
    }
    result.contentWidth = x;
    return result;
}

double TopScrollView::offsetFor(const Layout& layout, size_t i, double o, double s)
{
    const size_t count = layout.x.size();
    if (i >= count)
        return o;
    // Both tests measure from the starting offset o, not from the offset being worked out, so a
    // neighbour counts as cut off by what was visible before the move.
    auto pastRight = [&](size_t k) { return layout.x[k] - o > s - layout.width[k]; };
    auto pastLeft = [&](size_t k) { return layout.x[k] - o < 0; };
    double offset = o;
    if (pastRight(i))
        offset = layout.x[i] + layout.width[i] - s;
    if (pastLeft(i))
        offset = layout.width[i] * double(i);
    // Ten tabs of width 45 in a strip of 280, from o = 0: tab 5 at x 247 ends at 292, which gives
    // offset 12; tab 6 is cut off as well and adds 3 + 45, so the result is 60, with tab 6 ending
    // exactly at the strip's edge. For tab 8 the neighbour is the last one, and the offset becomes
    // 487 - 280 = 207, the end of the content.
    if (i + 1 < count && pastRight(i + 1)) {
        if (i + 1 == count - 1)
            offset = layout.contentWidth - s;
        else
            offset += kGap + layout.width[i + 1];
    }
    // Going left, a cut-off first tab brings the strip right back to 0, which also shows the
    // margin before it.
    if (i > 0 && pastLeft(i - 1)) {
        if (i - 1 == 0)
            offset = 0;
        else
            offset -= kGap + layout.width[i - 1];
    }
    return offset;
}

TopScrollView::TopScrollView(ui::Rect frame)
    : ui::View(frame)
{
    setOpaque(false);
    auto background = std::make_shared<ui::ImageView>(ui::Rect { 0, 0, frame.width(), frame.height() });
    background->setImage(ui::Image::named("头部白底"));
    addSubview(background);
    // The strip ends where the add button begins, so tabs scroll up to the button and not beneath
    // it.
    scrollView = std::make_shared<ui::ScrollView>(ui::Rect { 0, 0, frame.width() - kAddWidth, frame.height() });
    scrollView->setBackgroundColor(ui::Color::clearColor());
    scrollView->setPagingEnabled(false);
    scrollView->setShowsHorizontalScrollIndicator(false);
    scrollView->setShowsVerticalScrollIndicator(false);
    addSubview(scrollView);
}

std::shared_ptr<ui::Button> TopScrollView::tab(int index)
{
    // Gives null when no view has the tag or when it is not a button; callers test for that.
    return std::dynamic_pointer_cast<ui::Button>(scrollView->viewWithTag(kTabTagBase + index));
}

void TopScrollView::setTopItemsArray(std::vector<std::shared_ptr<NewsCatogoryEntity>> items)
{
    // Has to run before m_items is replaced, because the old count tells which tags to remove.
    for (int i = 0; i < int(m_items.size()); ++i) {
        if (auto old = tab(i))
            old->removeFromSuperview();
    }
    localBtnIndex = -1;
    m_items = std::move(items);
    const int count = int(m_items.size());
    // With tab 4 selected and only 3 new items, the selection falls back to 2. An empty list
    // leaves it unchanged.
    if (count > 0 && selectedIndex >= count)
        selectedIndex = count - 1;

    std::vector<std::string> names;
    for (const auto& item : m_items)
        names.push_back(item->typeName);
    m_layout = layout(names);
    scrollView->setContentSize({ m_layout.contentWidth, frame().height() });

    const double y = (frame().height() - kTabHeight) / 2;
    for (int i = 0; i < count; ++i) {
        auto button = std::make_shared<ui::Button>(ui::Rect { m_layout.x[size_t(i)], y, m_layout.width[size_t(i)], kTabHeight });
        button->setTag(kTabTagBase + i);
        button->setTitle(names[size_t(i)]);
        button->setTitleColor(kTabColor);
        button->setTitleColor(kSelectedColor, ui::ControlStateSelected);
        button->titleLabel()->setTextAlignment(ui::TextAlignment::Center);
        const bool selected = i == selectedIndex;
        button->setFont(ui::Font::systemFont(selected ? kSelectedFont : kFont));
        button->setSelected(selected);
        button->addTarget(this, ui::ControlEvent::TouchUpInside, [this, i] { selectItem(i); });
        scrollView->addSubview(button);
        // Compared by the item's name, not the button's title, which showSelectedCity may replace
        // with the city.
        if (names[size_t(i)] == kLocalName)
            localBtnIndex = i;
    }

    // Needs localBtnIndex from the loop above, and runs on each rebuild because the new button
    // starts with the plain name.
    showSelectedCity();

    // The add button and the shade do not depend on the items, so they are made once and outlive
    // later rebuilds.
    if (!addBtn) {
        addBtn = std::make_shared<ui::Button>(ui::Rect { frame().width() - kAddWidth, 0, kAddWidth, kAddHeight });
        addBtn->setImage(ui::Image::named("导航加号"));
        addBtn->addTarget(this, ui::ControlEvent::TouchUpInside, [this] {
            if (auto delegate = topdelegate.lock())
                delegate->setTopScrollContent();
        });
        addSubview(addBtn);
        const auto strip = scrollView->frame();
        m_shade = std::make_shared<ui::ImageView>(ui::Rect { strip.maxX() - kShadeWidth, 0, kShadeWidth, kAddHeight });
        m_shade->setImage(ui::Image::named("导航栏阴影"));
        addSubview(m_shade);
    }
}

void TopScrollView::showSelectedCity()
{
    const std::string city = base::UserDefaults::standard().string(kSelectedCityKey);
    auto local = localBtnIndex >= 0 ? tab(localBtnIndex) : nullptr;
    if (local && !city.empty())
        local->setTitle(city);
}

void TopScrollView::selectItem(int index)
{
    // selectedIndex is left for the owner to move, so a tap on the current tab is not reported.
    if (index == selectedIndex)
        return;
    if (auto delegate = topdelegate.lock())
        delegate->topScrollViewDidSelectedNewItem(index);
}

void TopScrollView::markSelected(int index, bool selected)
{
    if (auto button = tab(index)) {
        // State and font are changed together here so that a tab does not keep the larger font
        // after losing the selection.
        button->setSelected(selected);
        button->setFont(ui::Font::systemFont(selected ? kSelectedFont : kFont));
    }
}

void TopScrollView::adjustScrViewOffSetAfterDecelerating(int index)
{
    adjustScrollViewContentX(index);
    if (index != selectedIndex) {
        // The old tab must be unmarked while selectedIndex still points to it.
        markSelected(selectedIndex, false);
        selectedIndex = index;
    }
    if (auto button = tab(index); button && !button->isSelected())
        markSelected(index, true);
}

void TopScrollView::adjustViewByContentViewTag(int index)
{
    adjustScrollViewContentX(index);
    if (index != selectedIndex) {
        markSelected(selectedIndex, false);
        selectedIndex = index;
    }
    auto button = tab(index);
    if (!button || button->isSelected())
        return;
    std::weak_ptr<ui::Button> weak = button;
    // The animation changes nothing itself; it only puts off the marking until its completion.
    // selectedIndex has already moved, so a tap on this tab in the meantime is not reported. The
    // weak pointer skips a button that a rebuild has destroyed.
    ui::View::animate(kSelectDelay, [] { }, [this, weak, index](bool) {
        if (weak.lock()) {
            markSelected(index, true);
            selectedIndex = index;
        }
    });
}

void TopScrollView::adjustScrollViewContentX(int index)
{
    // Stops a negative index before the cast to size_t. An index past the last tab gets the
    // present offset back from offsetFor.
    if (index < 0)
        return;
    const auto offset = scrollView->contentOffset();
    const double target = offsetFor(m_layout, size_t(index), offset.x, scrollView->frame().width());
    scrollView->setContentOffset({ target, offset.y }, true);
}
