#pragma once

#include "platform/ui/WebView.h"

#include <string>

// A web view used as a paragraph label: a piece of HTML shown with a fixed style sheet whose body
// font size (in CSS pixels) its user sets. It keeps the size it is given.
class WebViewLabel : public ui::WebView {
public:
    WebViewLabel() : WebViewLabel(ui::Rect {}) { }
    explicit WebViewLabel(ui::Rect frame);

    double fusingfont() const { return m_fusingfont; }
    void setFusingfont(double size) { m_fusingfont = size; }
    bool canUserAct() const { return m_canUserAct; }
    void setCanUserAct(bool can) { m_canUserAct = can; }
    const std::string& cssStyle() const { return m_cssStyle; }
    void setCssStyle(std::string style) { m_cssStyle = std::move(style); }
    void addCssStyle(const std::string& style) { m_cssStyle += style; }
    int lineLimit() const { return m_lineLimit; }
    void setLineLimit(int limit) { m_lineLimit = limit; }

    // Styles the HTML and loads it without a base address.
    void showParagraph(const std::string& html);
    // Touches as `canUserAct` says; the page does not bounce.
    void forbidScroll();
    // The line height for the font size: 23 → 32, 20 → 30, 17 → 28, anything else 26.
    double lineHeightAction() const { return lineHeightFor(m_fusingfont); }

    static double lineHeightFor(double fontSize);
    // The page showParagraph loads. Its body rule is left open before the division's rule, as
    // the page has always been written, so only the body's declarations take effect.
    static std::string pageFor(const std::string& html, double fontSize, const std::string& cssStyle, int lineLimit);

private:
    double m_fusingfont { 0 };
    bool m_canUserAct { false };
    std::string m_cssStyle;
    int m_lineLimit { 0 };
};
