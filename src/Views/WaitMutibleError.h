#pragma once

#include "Views/WaitView.h"

#include <memory>

// The loading view turned into a two-line error: "很抱歉，无法与服务器连接" over "下拉重新加载数据".
class WaitMutibleError : public WaitView {
public:
    explicit WaitMutibleError(ui::Rect frame);

    const std::shared_ptr<ui::Label>& titleLabel() const { return m_titleLabel; }
    const std::shared_ptr<ui::Label>& titleLabel2() const { return m_titleLabel2; }

private:
    std::shared_ptr<ui::Label> m_titleLabel;
    std::shared_ptr<ui::Label> m_titleLabel2;
};
