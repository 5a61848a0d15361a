/*
 * Loads pages, keeps the back list and turns taps into new loads. The public load methods, reload,
 * goBack and openLink lead to start, which asks the delegate, drops the load in progress and then
 * posts steps or begins a transfer; the outcome arrives in commit or fail. Posted steps and the
 * transfer's answer hold the view weakly, and m_generation tells an answer of the current load
 * from a late one. The document view draws the page and finds its web view again by walking up
 * through the scroll view, so that nesting must stay as setUp builds it.
 */
#include "platform/ui/WebView.h"

#include "platform/base/Text.h"
#include "platform/base/UserDefaults.h"
#include "platform/gfx/Painter.h"
#include "platform/ui/HtmlDocument.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/TapGestureRecognizer.h"
#include "platform/ui/Touch.h"

#include <cairo.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdint>
#include <utility>

namespace ui {

namespace {

constexpr const char* blankUrl = "about:blank";

// Just the text is lowered before comparing, so `needle` must be given in lower case. A `from`
// past the last possible match gives npos.
size_t findNoCase(std::string_view text, std::string_view needle, size_t from)
{
    for (size_t i = from; i + needle.size() <= text.size(); ++i) {
        size_t k = 0;
        while (k < needle.size() && std::tolower(static_cast<unsigned char>(text[i + k])) == needle[k])
            ++k;
        if (k == needle.size())
            return i;
    }
    return std::string_view::npos;
}

// Zero, surrogates and values above 0x10FFFF have no usable character and become U+FFFD. Each
// later byte carries six bits: 0x20AC is split into 2, 0x02 and 0x2C and written as E2 82 AC.
void appendUtf8(std::string& out, uint32_t code)
{
    if (code == 0 || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF))
        code = 0xFFFD;
    if (code < 0x80) {
        out += char(code);
    } else if (code < 0x800) {
        out += char(0xC0 | (code >> 6));
        out += char(0x80 | (code & 0x3F));
    } else if (code < 0x10000) {
        out += char(0xE0 | (code >> 12));
        out += char(0x80 | ((code >> 6) & 0x3F));
        out += char(0x80 | (code & 0x3F));
    } else {
        out += char(0xF0 | (code >> 18));
        out += char(0x80 | ((code >> 12) & 0x3F));
        out += char(0x80 | ((code >> 6) & 0x3F));
        out += char(0x80 | (code & 0x3F));
    }
}

// The character references a title may hold: numeric ones and the common named ones. Others
// stay as written.
std::string decodeEntities(std::string_view text)
{
    static const std::pair<std::string_view, std::string_view> named[] = {
        { "amp", "&" }, { "lt", "<" }, { "gt", ">" }, { "quot", "\"" }, { "apos", "'" }, { "nbsp", "\xC2\xA0" },
    };
    std::string out;
    for (size_t i = 0; i < text.size(); ++i) {
        size_t semicolon = text[i] == '&' ? text.find(';', i) : std::string_view::npos;
        // The limit leaves room for nine characters between "&" and ";", enough for "#x10FFFF",
        // and keeps a bare "&" from pairing with a semicolon far away.
        if (semicolon == std::string_view::npos || semicolon - i > 10) {
            out += text[i];
            continue;
        }
        std::string_view name = text.substr(i + 1, semicolon - i - 1);
        bool decoded = false;
        if (name.size() > 1 && name[0] == '#') {
            bool hex = name[1] == 'x' || name[1] == 'X';
            std::string_view digits = name.substr(hex ? 2 : 1);
            uint32_t code = 0;
            bool valid = !digits.empty();
            for (char c : digits) {
                int digit = std::isdigit(static_cast<unsigned char>(c)) ? c - '0'
                    : hex && std::isxdigit(static_cast<unsigned char>(c)) ? std::tolower(static_cast<unsigned char>(c)) - 'a' + 10
                                                                          : -1;
                // Testing the code before it grows keeps the 32-bit value from overflowing. A
                // value that passes the limit on its last digit, as "&#x110000;" does, still
                // counts as valid and becomes U+FFFD in appendUtf8; one with more digits to come
                // stays as written.
                if (digit < 0 || code > 0x10FFFF) {
                    valid = false;
                    break;
                }
                code = code * (hex ? 16 : 10) + uint32_t(digit);
            }
            if (valid) {
                appendUtf8(out, code);
                decoded = true;
            }
        } else {
            for (auto& [entity, value] : named) {
                if (name == entity) {
                    out += value;
                    decoded = true;
                    break;
                }
            }
        }
        // A decoded reference is skipped whole, so "&amp;lt;" gives "&lt;" and is not decoded
        // twice. Otherwise just the "&" is copied and the scan goes on behind it, which lets "& b
        // &lt;" still decode its second reference.
        if (decoded)
            i = semicolon;
        else
            out += text[i];
    }
    return out;
}

// The document's title as a page reports it: the text of its first <title> element with the
// character references decoded and runs of white space made one space, trimmed.
std::string documentTitle(std::string_view html)
{
    size_t open = 0;
    while ((open = findNoCase(html, "<title", open)) != std::string_view::npos) {
        size_t after = open + 6;
        // The character after the name must end it, or an element such as "<titlebar>" would be
        // taken for the title.
        if (after < html.size() && (html[after] == '>' || std::isspace(static_cast<unsigned char>(html[after]))))
            break;
        open = after;
    }
    if (open == std::string_view::npos)
        return {};
    size_t contentStart = html.find('>', open);
    if (contentStart == std::string_view::npos)
        return {};
    ++contentStart;
    size_t close = findNoCase(html, "</title", contentStart);
    std::string_view raw = html.substr(contentStart, close == std::string_view::npos ? std::string_view::npos : close - contentStart);
    std::string collapsed;
    bool space = false;
    for (char c : raw) {
        if (c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f') {
            space = true;
            continue;
        }
        // A space is written only once another character follows, and not at the very start, so "
        // A \n B " becomes "A B" with no separate trimming.
        if (space && !collapsed.empty())
            collapsed += ' ';
        space = false;
        collapsed += c;
    }
    // Decoding comes after the collapsing, so white space written as a character reference is
    // kept.
    return decodeEntities(collapsed);
}

bool isHttp(const WebRequest& request)
{
    std::string scheme = base::Text::lowercase(request.scheme());
    return scheme == "http" || scheme == "https";
}

}

// The page drawn at its own size inside the scroll view. It takes a touch that begins on a link
// and opens the link when the finger lifts on the same link without having moved away; the
// scroll view's pan, once it recognises a drag, cancels the touch.
class WebView::DocumentView final : public View {
public:
    HtmlDocument* document() const { return m_page.get(); }
    void setDocument(std::unique_ptr<HtmlDocument> document)
    {
        m_page = std::move(document);
        // The remembered link belongs to the page just replaced; a finger still down must not open
        // it on the new one.
        m_link.reset();
        setNeedsDisplay();
    }

    void draw(Painter& painter) override
    {
        auto web = webView();
        if (web && web->isOpaque())
            painter.fillRect(bounds(), Color::whiteColor());
        if (!m_page)
            return;
        double x1 = 0;
        double y1 = 0;
        double x2 = 0;
        double y2 = 0;
        // The clip's extents limit the page's drawing to the area being repainted, which matters
        // for a page much taller than the screen.
        cairo_clip_extents(painter.cairo(), &x1, &y1, &x2, &y2);
        m_page->draw(painter, Rect(x1, y1, x2 - x1, y2 - y1).intersection(bounds()));
    }

    bool touchesBegan(const std::vector<const Touch*>& touches) override
    {
        if (touches.size() != 1 || !m_page)
            return false;
        Point point = touches.front()->locationInView(this);
        m_link = m_page->linkAt(point);
        m_touchStart = point;
        return m_link.has_value();
    }

    void touchesMoved(const std::vector<const Touch*>& touches) override
    {
        if (m_link && !touches.empty() && movedAway(touches.front()->locationInView(this)))
            m_link.reset();
    }

    void touchesEnded(const std::vector<const Touch*>& touches) override
    {
        // The link is taken out of m_link first, so each return below also ends the touch, and the
        // delegate reached through openLink finds no touch pending.
        auto link = std::exchange(m_link, std::nullopt);
        if (!link || touches.empty() || !m_page)
            return;
        Point point = touches.front()->locationInView(this);
        auto lifted = m_page->linkAt(point);
        // Links are compared by anchor and not by address, so sliding between two links to the
        // same address opens neither.
        if (movedAway(point) || !lifted || lifted->anchor != link->anchor)
            return;
        if (auto web = webView())
            web->openLink(link->href);
    }

    void touchesCancelled(const std::vector<const Touch*>&) override { m_link.reset(); }

private:
    bool movedAway(Point point) const
    {
        return std::hypot(point.x - m_touchStart.x, point.y - m_touchStart.y) > TapGestureRecognizer::allowableMovement;
    }

    // Gives null while the document view or the scroll view is detached, so callers must check the
    // result.
    std::shared_ptr<WebView> webView() const
    {
        auto scrollView = superview();
        return std::dynamic_pointer_cast<WebView>(scrollView ? scrollView->superview() : nullptr);
    }

    std::unique_ptr<HtmlDocument> m_page;
    std::optional<HtmlDocument::Link> m_link; // the link the finger went down on
    Point m_touchStart;
};

WebView::WebView()
{
    setUp();
}

WebView::WebView(Rect frame)
    : View(frame)
{
    setUp();
}

WebView::~WebView()
{
    // No delegate is told here; this stops the transfer, whose answer would have no view to go to.
    cancelLoad();
}

// Runs inside the constructors, where weak_from_this is still empty, so nothing that posts or
// starts a load may be added here.
void WebView::setUp()
{
    m_scrollView = std::make_shared<ScrollView>(Rect({}, bounds().size));
    m_scrollView->setAutoresizingMask(FlexibleWidth | FlexibleHeight);
    addSubview(m_scrollView);
    m_documentView = std::make_shared<DocumentView>();
    // The white ground is drawn only while the web view is opaque, so this view cannot promise to
    // cover what lies behind it.
    m_documentView->setOpaque(false);
    m_scrollView->addSubview(m_documentView);
}

std::string WebView::systemUserAgent()
{
    return "Mozilla/5.0 (Linux; Headless) FerrovalWebView/1.0";
}

std::string WebView::userAgent()
{
    std::string registered = base::UserDefaults::standard().string("UserAgent");
    return registered.empty() ? systemUserAgent() : registered;
}

// Queues one step of the current load and keeps its handle so that cancelLoad can drop it. The
// weak reference lets the view die with steps pending; a view not owned by a shared_ptr gives an
// empty one, and its steps do nothing.
template<typename F>
void WebView::post(F&& fn)
{
    std::weak_ptr<View> weak = weak_from_this();
    m_tasks.push_back(base::RunLoop::main().post([weak, fn = std::forward<F>(fn)]() mutable {
        if (auto self = std::static_pointer_cast<WebView>(weak.lock()))
            fn(*self);
    }));
}

void WebView::loadRequest(WebRequest request)
{
    start({ std::move(request), std::nullopt }, WebViewNavigationType::Other, std::nullopt);
}

void WebView::loadHTMLString(std::string html, std::string baseUrl)
{
    // The text stays in the history entry, so reload and goBack can show the page again without
    // the network.
    start({ WebRequest { baseUrl.empty() ? blankUrl : std::move(baseUrl), {} }, std::move(html) }, WebViewNavigationType::Other,
        std::nullopt);
}

void WebView::reload()
{
    if (m_index < m_history.size())
        start(m_history[m_index], WebViewNavigationType::Reload, m_index);
}

void WebView::goBack()
{
    // The index moves only in commit, so a back load that is refused or fails leaves the current
    // page and its place in the list.
    if (canGoBack())
        start(m_history[m_index - 1], WebViewNavigationType::BackForward, m_index - 1);
}

void WebView::openLink(std::string_view href)
{
    // On a page based at "about:blank" a relative link such as "page.html" stays as written, has
    // no scheme and ends in unsupportedUrlError.
    std::string url = WebRequest::resolve(m_document.request.url, std::string(href));
    start({ WebRequest { std::move(url), {} }, std::nullopt }, WebViewNavigationType::LinkClicked, std::nullopt);
}

void WebView::stopLoading()
{
    cancelLoad();
}

void WebView::cancelLoad()
{
    for (auto& task : m_tasks)
        task.cancel();
    m_tasks.clear();
    // The cancel goes to the transport that started the load, even if another one was installed since.
    if (m_transfer && m_transport)
        m_transport->cancel(m_transfer);
    m_transfer = 0;
    m_transport.reset();
    m_loading = false;
    m_startReported = false;
    // An answer that still arrives after the cancel carries the old number and is ignored by the
    // callback in start.
    ++m_generation;
}

void WebView::start(Entry entry, WebViewNavigationType type, std::optional<size_t> historyIndex)
{
    // The delegate may let go of the last reference to this view during its call; this one keeps
    // the members valid until the method returns.
    auto self = weak_from_this().lock();
    if (auto delegate = m_delegate.lock()) {
        // Refusal returns before cancelLoad, so a load already in progress carries on.
        if (!delegate->webView_shouldStartLoadWithRequest_navigationType(*this, entry.request, type))
            return;
    }
    // This has to be read before cancelLoad clears both flags. A load whose start was not yet
    // reported is dropped silently, so the delegate gets no failure without a start.
    bool interrupted = m_loading && m_startReported;
    cancelLoad();
    if (interrupted) {
        // Not one of the load's steps: a later load must not drop this report.
        std::weak_ptr<View> weak = weak_from_this();
        base::RunLoop::main().post([weak] {
            auto view = std::static_pointer_cast<WebView>(weak.lock());
            if (auto delegate = view ? view->delegate() : nullptr)
                delegate->webView_didFailLoadWithError(*view, { net::UrlError::Cancelled, "the load was cancelled" });
        });
    }
    m_loading = true;
    post([](WebView& view) {
        view.m_startReported = true;
        if (auto delegate = view.delegate())
            delegate->webViewDidStartLoad(view);
    });

    // These pages need no transfer, but committing is still posted, behind the start report, so
    // the delegate is not told of the finish from within the caller's own load call.
    if (entry.html || entry.request.url == blankUrl) {
        post([entry, historyIndex](WebView& view) { view.commit(entry, entry.html.value_or(""), historyIndex); });
        return;
    }
    if (!isHttp(entry.request)) {
        post([](WebView& view) { view.fail(unsupportedUrlError, "unsupported URL"); });
        return;
    }
    net::HttpRequest request;
    request.url = entry.request.url;
    request.headers = entry.request.headers;
    bool hasAgent = false;
    // Header names ignore case, so a caller's "user-agent" in any spelling keeps the default from
    // being added beside it.
    for (auto& [name, value] : request.headers)
        hasAgent = hasAgent || base::Text::lowercase(name) == "user-agent";
    if (!hasAgent)
        request.headers.emplace_back("User-Agent", userAgent());
    std::weak_ptr<View> weak = weak_from_this();
    // Taken after cancelLoad has raised the count, so the number belongs to this load alone.
    uint64_t generation = m_generation;
    m_transport = net::HttpTransport::sharedTransport();
    m_transfer = m_transport->start(std::move(request), [weak, generation, entry, historyIndex](const net::HttpResult& result) {
        auto view = std::static_pointer_cast<WebView>(weak.lock());
        if (!view || view->m_generation != generation)
            return;
        // The transfer is over, so its id is cleared before the delegate can begin another load,
        // whose cancelLoad would otherwise cancel a finished transfer.
        view->m_transfer = 0;
        view->m_transport.reset();
        if (!result.ok())
            view->fail(result.error, "the page could not be loaded");
        else
            view->commit(entry, result.body, historyIndex);
    });
}

void WebView::commit(const Entry& entry, std::string html, std::optional<size_t> historyIndex)
{
    auto self = weak_from_this().lock();
    m_document.request = entry.request;
    // The title is read before the text is moved away on the next line.
    m_document.title = documentTitle(html);
    m_document.html = std::move(html);
    auto page = std::make_unique<HtmlDocument>(m_document.html, m_document.request.url);
    std::weak_ptr<View> weak = weak_from_this();
    // This view owns the page through its document view, so a strong reference in the handler
    // would form a cycle and keep them all alive.
    page->setPictureHandler([weak] {
        if (auto view = std::static_pointer_cast<WebView>(weak.lock()))
            view->layoutDocument();
    });
    m_documentView->setDocument(std::move(page));
    // The content size must be that of the new page before the scroll position is put back to its
    // start.
    layoutDocument();
    m_scrollView->setContentOffset(m_scrollView->minimumContentOffset());
    // Reload and back move within the list; a new page drops what lies ahead of the current one.
    // With three entries and m_index 1, the list is cut to two, the page is added and m_index
    // becomes 2. The entry is a copy made by start, so resizing the list cannot invalidate it.
    if (historyIndex && *historyIndex < m_history.size()) {
        m_index = *historyIndex;
    } else {
        if (!m_history.empty())
            m_history.resize(m_index + 1);
        m_history.push_back(entry);
        m_index = m_history.size() - 1;
    }
    // The load's state is cleared before the delegate hears of it. A load started from that call
    // would otherwise count this one as interrupted and report it as cancelled too.
    m_loading = false;
    m_startReported = false;
    m_tasks.clear();
    if (auto delegate = m_delegate.lock())
        delegate->webViewDidFinishLoad(*this);
}

void WebView::fail(int code, std::string message)
{
    auto self = weak_from_this().lock();
    m_loading = false;
    m_startReported = false;
    m_tasks.clear();
    if (auto delegate = m_delegate.lock())
        delegate->webView_didFailLoadWithError(*this, { code, std::move(message) });
}

void WebView::layoutSubviews()
{
    View::layoutSubviews();
    // Layout passes that leave the size alone skip the costly page layout; layoutDocument records
    // the size it used.
    if (m_scrollView->bounds().size != m_laidOutSize)
        layoutDocument();
}

void WebView::layoutDocument()
{
    const Size size = m_scrollView->bounds().size;
    m_laidOutSize = size;
    HtmlDocument* page = m_documentView->document();
    // Without a width there is nothing to break lines against, so the page waits, and the content
    // takes the scroll view's size until a later pass.
    if (page && size.width > 0)
        page->layout(size.width, size.height);
    const bool laidOut = page && size.width > 0;
    // The content is at least as large as the scroll view, so a short page still has its ground
    // drawn over the whole view: a page 320 by 200 in a view 320 by 460 gives 320 by 460.
    Size content { std::max(size.width, laidOut ? page->width() : 0), std::max(size.height, laidOut ? page->height() : 0) };
    m_documentView->setFrame({ {}, content });
    m_scrollView->setContentSize(content);
    m_documentView->setNeedsDisplay();
}

std::string WebView::stringByEvaluatingJavaScriptFromString(std::string_view script) const
{
    std::string expression = base::Text::trim(script);
    // Scripts often end in a semicolon, so "document.title; " has to match like "document.title";
    // beyond this the match is exact, including case.
    while (!expression.empty() && (expression.back() == ';' || expression.back() == ' '))
        expression.pop_back();
    if (expression == "document.title")
        return m_document.title;
    if (expression == "navigator.userAgent")
        return userAgent();
    if (expression == "document.body.scrollHeight" || expression == "document.body.offsetHeight"
        || expression == "document.documentElement.scrollHeight") {
        HtmlDocument* page = m_documentView->document();
        return page ? std::to_string(std::lround(page->height())) : std::string();
    }
    return {};
}

}
