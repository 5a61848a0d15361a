/*
 * Wraps an HTML fragment in a styled page and loads it into a web view made transparent, so that
 * what lies behind shows through. The setters only store their values. showParagraph applies the
 * touch setting and builds the page from the font size, extra CSS and line limit of that moment,
 * so a later change needs another call.
 */
#include "Views/WebViewLabel.h"

#include "platform/base/Text.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/ScrollView.h"

#include <memory>

WebViewLabel::WebViewLabel(ui::Rect frame)
    : WebView(frame)
{
    setDataDetectorTypes(ui::DataDetectorTypeNone);
    setOpaque(false);
    setBackgroundColor(ui::Color::clearColor());
    // The scroll view's edge shadows.
    for (const auto& view : scrollView()->subviews()) {
        if (std::dynamic_pointer_cast<ui::ImageView>(view))
            view->setHidden(true);
    }
}

void WebViewLabel::showParagraph(const std::string& html)
{
    forbidScroll();
    loadHTMLString(pageFor(html, m_fusingfont, m_cssStyle, m_lineLimit), "");
}

void WebViewLabel::forbidScroll()
{
    setUserInteractionEnabled(m_canUserAct);
    scrollView()->setBounces(false);
}

double WebViewLabel::lineHeightFor(double fontSize)
{
    // Only exact sizes match, so 18 gets 26, less than 17 does.
    if (fontSize == 23)
        return 32;
    if (fontSize == 20)
        return 30;
    if (fontSize == 17)
        return 28;
    return 26;
}

std::string WebViewLabel::pageFor(const std::string& html, double fontSize, const std::string& cssStyle, int lineLimit)
{
    std::string division = cssStyle;
    if (lineLimit > 0) {
        division += base::Text::format("overflow: hidden;text-overflow: ellipsis;display: -webkit-box;-webkit-line-clamp: %d;"
                                       "-webkit-box-orient: vertical;",
            lineLimit);
    }
    // Only the numbers go through format; the caller's CSS and HTML are appended afterwards, so a
    // percent sign in them stays as written.
    return base::Text::format("<style>body{margin:15;text-indent:2em;background-color:transparent;font-size:%fpx;"
                              "color:#4D4D4D;letter-spacing:0.5px;-webkit-touch-callout:none;text-align:justify;"
                              "line-height:%fpx;-webkit-user-select:auto;#webviewLabel_oo{margin-left:35;",
               fontSize, lineHeightFor(fontSize))
        + division + "}p{margin-left:35;margin-top:25px;margin-bottom: 25px;}</style>" + "<div id='webviewLabel_oo'>" + html
        + "</div>";
}
