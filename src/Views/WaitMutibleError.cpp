/*
 * Hides the inherited circle, which occupies the same top strip as the two stacked error lines,
 * and takes the look of both from WaitSingleError's label factory.
 */
#include "Views/WaitMutibleError.h"

#include "Views/WaitSingleError.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"

WaitMutibleError::WaitMutibleError(ui::Rect frame)
    : WaitView(frame)
{
    circle()->setHidden(true);
    m_titleLabel = WaitSingleError::makeErrorLabel({ 10, 0, 300, 30 }, "很抱歉，无法与服务器连接");
    addSubview(m_titleLabel);
    m_titleLabel2 = WaitSingleError::makeErrorLabel({ 10, 30, 300, 30 }, "下拉重新加载数据");
    addSubview(m_titleLabel2);
}
