#pragma once

#include "Views/RivoRefreshView.h"

#include <memory>

// The load-more footer under a list's content: pulled up past the end and let go, or tapped, it
// holds a bottom inset and asks its delegate for the next page.
class RivoRefreshTableFooterView : public RivoRefreshView {
public:
    // Builds the standard look (`set`).
    explicit RivoRefreshTableFooterView(ui::Rect frame);

    bool fromCircle() const { return m_fromCircle; }
    void setFromCircle(bool fromCircle) { m_fromCircle = fromCircle; }
    // The bottom inset held while loading.
    float regionHeight() const { return m_regionHeight; }

    void setState(int state) override;
    // Stores the delegate's last-update time (the label itself stays hidden).
    void refreshLastUpdatedDate();
    // A tap on the box: loads the next page, unless a load already runs.
    void tapLoad();
    // Shows the loading look without changing the state.
    void showLoadAction();
    // Holds no bottom inset while loading.
    void setRegionAction() { m_regionHeight = 0; }

    void rivoRefreshScrollViewDidScroll(ui::ScrollView& scrollView);
    void rivoRefreshScrollViewDidEndDragging(ui::ScrollView& scrollView);
    void rivoRefreshScrollViewDataSourceDidFinishedLoading(ui::ScrollView& scrollView);

    const std::shared_ptr<ui::View>& bk() const { return m_bk; }

protected:
    struct WithoutLook { };
    // For a footer with a look of its own: builds nothing; the subclass calls its own `set`, then
    // setState(RivoRefreshNormal).
    RivoRefreshTableFooterView(ui::Rect frame, WithoutLook);
    // Builds the box, the labels, the spinner and the tap button.
    virtual void set();

    std::shared_ptr<ui::View> m_bk;

private:
    float m_regionHeight { 20 };
    bool m_fromCircle { false };
};
