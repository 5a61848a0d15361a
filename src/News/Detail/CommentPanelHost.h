#pragma once

#include "Model/Request/ApiConfig.h"
#include "Model/Request/HttpSubmitComment.h"
#include "platform/gfx/Color.h"

#include <map>
#include <memory>
#include <string>

class LoginUnit;
class NewsCommentUnit;
class WriteCommentView;
class WriteCommentViewDelegate;
namespace base {
struct Notification;
}
namespace ui {
class View;
}

// The comment panel of a screen: made on first use and kept with its draft, it rises over a dark
// backdrop, follows the keyboard and slides back below the screen. The article and the comment
// page each keep one; the screen is the panel's delegate.
//
// The draft belongs to a reply target: opening for another target (another comment's id, or ""
// for a new comment) empties it, opening for the same one keeps it.
class CommentPanelHost : public std::enable_shared_from_this<CommentPanelHost> {
public:
    // Where the panel's top stands; `strip` is the status strip (20), `height` the panel's.
    struct Positions {
        double applicationHeight { 0 };
        double strip { 0 };
        double height { 0 };
        double hidden() const { return applicationHeight + strip; }
        double resting() const { return applicationHeight + strip - height; }
        double onKeyboard(double keyboardHeight) const { return resting() - keyboardHeight; }
    };

    // `backdropAlpha` is how dark the backdrop gets.
    static std::shared_ptr<CommentPanelHost> create(double backdropAlpha);

    // Opens the panel on `host` for a reply to `targetId` (named `targetName`), or for a new
    // comment with both empty: backdrop, placeholder, keyboard.
    void open(const std::shared_ptr<ui::View>& host, const std::shared_ptr<WriteCommentViewDelegate>& delegate,
        const std::string& targetId, const std::string& targetName);
    // Stops following the keyboard, ends editing and slides the panel out in `seconds`; the
    // backdrop fades and goes. The draft stays.
    void close(double seconds);
    void clearDraft();

    // The form of a post: the common parameters, then these fields over them. `itemId` is the
    // server's id of the item, `user` null when nobody is logged in, `preSortid` the comment
    // replied to or "".
    static std::map<std::string, std::string> postForm(const std::string& itemId, const std::string& func,
        const std::string& text, const LoginUnit* user, const std::string& preSortid);
    // What a failed post tells the reader: the refusal's own "msg", or the transport's failure.
    static std::string postFailureText(const HttpBase& request);
    // Sends a post through `request`, made on first use so that `owner`'s `heard` gets the
    // reply (true) or the failure (false).
    template <class Owner>
    static void post(std::shared_ptr<HttpSubmitComment>& request, const std::shared_ptr<Owner>& owner,
        void (Owner::*heard)(HttpBase&, bool), const std::map<std::string, std::string>& form)
    {
        if (!request) {
            request = std::make_shared<HttpSubmitComment>();
            request->template setReplyHandlers<Owner>(
                owner, [heard](Owner& screen, HttpBase& reply) { (screen.*heard)(reply, true); },
                [heard](Owner& screen, HttpBase& reply) { (screen.*heard)(reply, false); });
        }
        request->url = ApiConfig::operation("news.php", "comment").add("act", "add").str();
        request->startAFAsynHttpFormData(form);
    }
    // --- What each screen does with the panel it keeps in a slot ---
    // Makes the panel on first use and opens it for a reply to `target` (none: a new comment).
    static void openIn(std::shared_ptr<CommentPanelHost>& slot, double backdropAlpha, const std::shared_ptr<ui::View>& host,
        const std::shared_ptr<WriteCommentViewDelegate>& delegate, const NewsCommentUnit* target);
    // Closes the panel in `seconds` (0.3 by its own close, 0.5 when it sends); nothing before it
    // was made.
    static void closeIn(const std::shared_ptr<CommentPanelHost>& slot, double seconds);
    // The reader's escape (the window's Escape key) while the panel is open: it closes as its own
    // close button closes it, and the draft stays. False when it is not open.
    static bool escapeIn(const std::shared_ptr<CommentPanelHost>& slot);
    // Tells the reader what became of a post: the refusal's or the failure's text, or the server's
    // "msg"; whether the post was taken.
    static bool tellPostOutcome(HttpBase& request, bool succeeded);

    // A text notice on the app's last window, hidden after 2.0 s.
    static void notice(const std::string& text);
    // The "+1" of a counted like: at `y` by the right edge of `over` (the list), it rises 40 pt
    // and fades in 1.0 s, then goes.
    static void riseLikeMark(const std::shared_ptr<ui::View>& over, double y, ui::Color color);

    const std::shared_ptr<WriteCommentView>& panel() const { return m_panel; }
    bool isOpen() const { return static_cast<bool>(m_backdrop); }
    Positions positions() const;

private:
    explicit CommentPanelHost(double backdropAlpha) : m_backdropAlpha(backdropAlpha) { }
    void keyboardWillShow(const base::Notification& notification);
    void keyboardWillHide();

    double m_backdropAlpha;
    std::shared_ptr<WriteCommentView> m_panel;
    std::weak_ptr<WriteCommentViewDelegate> m_delegate;
    std::shared_ptr<ui::View> m_backdrop;
    std::string m_lastSortId;
};
