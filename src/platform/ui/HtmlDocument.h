#pragma once

#include "platform/gfx/Point.h"
#include "platform/gfx/Rect.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace ui {

class Painter;

// A web page laid out and drawn by the HTML and CSS engine (litehtml), on the platform's fonts,
// Pango text and painter, in points: one CSS pixel is one point, at 72 dpi. The default font is
// the system font at 16 px; a built-in style sheet gives the elements their usual look.
//
// Pictures (<img>, list and background images) are fetched through WebImage, by their address
// resolved against the page's; when one arrives the page must be laid out again, which the
// picture handler is told (on the main run loop, never inside a call of this class). Style sheets
// are read as browsers read them: a declaration block that is left open swallows what follows it
// up to its end, so only its own declarations apply. Lines break at spaces and around Chinese
// characters, never before closing punctuation. No script runs. Main thread only.
class HtmlDocument {
public:
    HtmlDocument(std::string_view html, std::string url);
    ~HtmlDocument();
    HtmlDocument(const HtmlDocument&) = delete;
    HtmlDocument& operator=(const HtmlDocument&) = delete;

    const std::string& url() const { return m_url; }
    void setPictureHandler(std::function<void()> handler);

    // Lays the page out `width` points wide in a viewport `viewportHeight` high (what the
    // page's media queries and its fixed boxes see).
    void layout(double width, double viewportHeight);
    // The laid-out page's size (0 before the first layout).
    double width() const;
    double height() const;

    // Draws the parts of the page that meet `clip`, in the page's coordinates.
    void draw(Painter& painter, Rect clip);

    // The link (an <a> with an href) drawn under the point: which element it is, and its address
    // as the page writes it.
    struct Link {
        const void* anchor { nullptr };
        std::string href;
    };
    std::optional<Link> linkAt(Point point) const;

private:
    class Container;

    std::string m_url;
    std::unique_ptr<Container> m_container;
};

}
