#pragma once

#include "platform/ui/WebRequest.h"

#include <string>

namespace ui {

class WebView;

// Why a load began.
enum class WebViewNavigationType { LinkClicked, FormSubmitted, BackForward, Reload, FormResubmitted, Other };

// A failed load: a platform URL-error code (net::UrlError) and a text.
struct WebViewError {
    int code { 0 };
    std::string message;
};

// What a web view asks and tells while it loads; every call comes on the main thread. The
// defaults let every load go ahead and ignore the rest.
class WebViewDelegate {
public:
    virtual ~WebViewDelegate() = default;
    // Asked before every load: returning false leaves the page as it was, and nothing more is told.
    virtual bool webView_shouldStartLoadWithRequest_navigationType(WebView&, const WebRequest&, WebViewNavigationType)
    {
        return true;
    }
    virtual void webViewDidStartLoad(WebView&) { }
    virtual void webViewDidFinishLoad(WebView&) { }
    // Also for a load that a newer one interrupted (code -999).
    virtual void webView_didFailLoadWithError(WebView&, const WebViewError&) { }
};

}
