#pragma once

#include "platform/base/RunLoop.h"
#include "platform/net/HttpTransport.h"
#include "platform/ui/View.h"
#include "platform/ui/WebRequest.h"
#include "platform/ui/WebViewDelegate.h"

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace ui {

class ScrollView;

// Kinds of text a web view turns into links (bits of dataDetectorTypes).
enum DataDetectorType : unsigned {
    DataDetectorTypeNone = 0,
    DataDetectorTypePhoneNumber = 1 << 0,
    DataDetectorTypeLink = 1 << 1,
    DataDetectorTypeAddress = 1 << 2,
    DataDetectorTypeCalendarEvent = 1 << 3,
    DataDetectorTypeAll = 0xf,
};

// A web page in a view. It fetches the page over the platform transport
// (net::HttpTransport::shared()) with its user agent, lays it out at the view's width with the
// HTML and CSS engine (HtmlDocument) and draws it in a content view inside its scroll view, whose
// content size is the page's (at least the view's height); it runs no script. The page is laid out
// again when the width changes and when one of its pictures arrives. A tap on a link of the page
// (down and up on the same link, without moving) goes through openLink. The page is drawn over
// white unless the view is not opaque.
//
// Every load asks the delegate first (synchronously); a load it allows is reported later on the
// main run loop: started, then finished or failed. A newer load interrupts one in progress,
// which fails with -999 when its start was already reported. An HTML string loads without the
// network under its base address ("about:blank" without one). Addresses other than http, https
// and "about:blank" fail with unsupportedUrlError. Pages that loaded make the back list.
class WebView : public View {
public:
    WebView();
    explicit WebView(Rect frame);
    ~WebView() override;

    std::shared_ptr<WebViewDelegate> delegate() const { return m_delegate.lock(); }
    void setDelegate(std::weak_ptr<WebViewDelegate> delegate) { m_delegate = std::move(delegate); }

    void loadRequest(WebRequest request);
    void loadHTMLString(std::string html, std::string baseUrl);
    // Loads the page shown now again; nothing when none has loaded.
    void reload();
    bool canGoBack() const { return m_index > 0 && m_index < m_history.size(); }
    void goBack();
    // Drops the load in progress without telling the delegate.
    void stopLoading();
    bool isLoading() const { return m_loading; }
    // The page shown now (empty before the first page has loaded).
    const WebRequest& request() const { return m_document.request; }

    // Answers the expressions the app asks: "document.title" (the text of the page's <title>),
    // "navigator.userAgent", and the laid-out page's height in whole points for
    // "document.body.scrollHeight", "document.body.offsetHeight" and
    // "document.documentElement.scrollHeight" (empty before a page has loaded); anything else gives
    // the empty text, as a failed script does.
    std::string stringByEvaluatingJavaScriptFromString(std::string_view script) const;

    // A tap on a link of the page: the address as written in the page, resolved against the
    // page's own address.
    void openLink(std::string_view href);

    bool scalesPageToFit() const { return m_scalesPageToFit; }
    void setScalesPageToFit(bool scales) { m_scalesPageToFit = scales; }
    unsigned dataDetectorTypes() const { return m_dataDetectorTypes; }
    void setDataDetectorTypes(unsigned types) { m_dataDetectorTypes = types; }
    const std::shared_ptr<ScrollView>& scrollView() const { return m_scrollView; }

    // The settings default "UserAgent" when it holds a text, else the system's.
    static std::string userAgent();
    static std::string systemUserAgent();

    static constexpr int unsupportedUrlError = -1002;

    // Lays the page out again when the view's size has changed.
    void layoutSubviews() override;

private:
    class DocumentView;

    struct Entry {
        WebRequest request;
        std::optional<std::string> html; // for a page loaded from a string
    };
    struct Document {
        WebRequest request;
        std::string html;
        std::string title;
    };

    void setUp();
    void start(Entry entry, WebViewNavigationType type, std::optional<size_t> historyIndex);
    void commit(const Entry& entry, std::string html, std::optional<size_t> historyIndex);
    void fail(int code, std::string message);
    // Lays the page out at the scroll view's size and sizes the content to it.
    void layoutDocument();
    void cancelLoad();
    template<typename F>
    void post(F&& fn);

    std::weak_ptr<WebViewDelegate> m_delegate;
    std::shared_ptr<ScrollView> m_scrollView;
    std::shared_ptr<DocumentView> m_documentView; // in the scroll view, as large as its content
    Size m_laidOutSize; // the scroll view's size the page was last laid out at
    Document m_document;
    std::vector<Entry> m_history;
    size_t m_index { 0 }; // of the page shown in m_history
    std::vector<base::TaskHandle> m_tasks; // the load's posted steps
    net::TransferId m_transfer { 0 };
    std::shared_ptr<net::HttpTransport> m_transport;
    uint64_t m_generation { 0 }; // counts loads, so that an old answer is ignored
    unsigned m_dataDetectorTypes { DataDetectorTypePhoneNumber };
    bool m_scalesPageToFit { false };
    bool m_loading { false };
    bool m_startReported { false };
};

}
