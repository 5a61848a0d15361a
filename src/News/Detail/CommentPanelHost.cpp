/*
 * Slides a comment panel in and out at the foot of a screen, and holds the post form and the
 * notices that go with it. Opening places the panel below the screen and asks for the keyboard;
 * the keyboard notifications then move it into view, so the observers must be in place before the
 * text view takes focus. The backdrop doubles as the open state: opening makes one and closing
 * gives it away, while the panel and its draft stay for the next time. Screens go through the slot
 * functions, which accept a slot that is still empty.
 */
#include "News/Detail/CommentPanelHost.h"

#include "Model/Entity/LoginUnit.h"
#include "Model/Entity/NewsCommentUnit.h"
#include "Model/Request/HttpBase.h"
#include "Model/Request/RequestParams.h"
#include "Model/Util/SystemUtils.h"
#include "News/Detail/WriteCommentView.h"
#include "Shell/Base/ParentController.h"
#include "platform/base/Device.h"
#include "platform/base/NotificationCenter.h"
#include "platform/ui/Application.h"
#include "platform/gfx/Font.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/Notice.h"
#include "platform/ui/Window.h"
#include "platform/ui/Keyboard.h"
#include "platform/ui/Screen.h"
#include "platform/ui/TextView.h"

namespace {

// Writes back the whole frame with a new top, so the x position and the size stay as they were.
void setY(ui::View& view, double y)
{
    ui::Rect frame = view.frame();
    frame.origin.y = y;
    view.setFrame(frame);
}

}

std::shared_ptr<CommentPanelHost> CommentPanelHost::create(double backdropAlpha)
{
    // The constructor is private, so make_shared cannot reach it. The host has to live in a
    // shared_ptr because open() calls shared_from_this() and weak_from_this().
    return std::shared_ptr<CommentPanelHost>(new CommentPanelHost(backdropAlpha));
}

CommentPanelHost::Positions CommentPanelHost::positions() const
{
    // Before the panel is made its layout size stands in for the height. With an application
    // height of 460, a strip of 20 and a panel of 200, hidden is 480 and resting is 280.
    return { .applicationHeight = ui::Screen::main().applicationFrame().height(),
        .strip = ParentController::barTop(ParentController::hasStatusStrip(base::Device::systemVersion())),
        .height = m_panel ? m_panel->frame().height() : WriteCommentView::kSize.height };
}

void CommentPanelHost::open(const std::shared_ptr<ui::View>& host, const std::shared_ptr<WriteCommentViewDelegate>& delegate,
    const std::string& targetId, const std::string& targetName)
{
    if (!m_panel) {
        m_panel = WriteCommentView::fromLayout();
        // A new panel starts below the screen. Nothing in open() moves it up; keyboardWillShow
        // does that.
        setY(*m_panel, positions().hidden());
        host->addSubview(m_panel);
    }
    m_panel->setHidden(false);
    m_delegate = delegate;
    m_panel->delegate = delegate;
    m_panel->tipsString = targetName;
    m_panel->reShowPlaceHolderAction();
    // Compared before m_lastSortId is overwritten. Opening for "7" and then for "" clears the
    // text, while "7" twice in a row keeps it.
    if (targetId != m_lastSortId)
        m_panel->clearContentAction();
    m_lastSortId = targetId;

    // A backdrop that is still there means the panel is already open, so a second open() changes
    // the target and delegate without stacking another dark layer.
    if (!m_backdrop) {
        m_backdrop = std::make_shared<ui::View>(host->bounds());
        m_backdrop->setBackgroundColor(ui::Color::blackColor());
        m_backdrop->setAlpha(0);
        m_backdrop->setUserInteractionEnabled(true);
        auto button = std::make_shared<ui::Button>(ui::Rect { 0, 0, host->bounds().width(), host->bounds().height() });
        // The host owns the backdrop, which holds the button and its action, so a strong capture
        // here would keep all of them alive in a cycle.
        std::weak_ptr<CommentPanelHost> weak = weak_from_this();
        button->addTarget(this, ui::ControlEvent::TouchUpInside, [weak] {
            auto self = weak.lock();
            if (!self || !self->m_panel)
                return;
            if (auto root = self->m_panel->superview())
                root->endEditing(true);
            // A tap outside the panel is passed to the delegate and does not call this host's
            // close() itself; if the delegate is gone, only the editing ends.
            if (auto listener = self->m_delegate.lock())
                listener->close(*self->m_panel);
        });
        m_backdrop->addSubview(button);
        host->insertSubviewBelow(m_backdrop, m_panel.get());
    }

    auto& center = base::NotificationCenter::defaultCenter();
    std::weak_ptr<CommentPanelHost> weak = weak_from_this();
    // open() may run again while the panel is open; without this removal each keyboard
    // notification would be handled twice.
    center.removeObserver(this);
    center.addObserver(shared_from_this(), ui::KeyboardWillShowNotification, nullptr, [weak](const base::Notification& note) {
        if (auto self = weak.lock())
            self->keyboardWillShow(note);
    });
    center.addObserver(shared_from_this(), ui::KeyboardWillHideNotification, nullptr, [weak](const base::Notification&) {
        if (auto self = weak.lock())
            self->keyboardWillHide();
    });
    // Comes after the observers are registered, because the keyboard notification this brings
    // about is what raises the panel.
    m_panel->commentTextView()->becomeFirstResponder();
    auto backdrop = m_backdrop;
    const double alpha = m_backdropAlpha;
    ui::View::animate(0.4, [backdrop, alpha] { backdrop->setAlpha(alpha); });
}

void CommentPanelHost::close(double seconds)
{
    // Must come before endEditing: otherwise the keyboard's hiding would reach keyboardWillHide,
    // which animates the panel to its resting place while this method slides it out.
    base::NotificationCenter::defaultCenter().removeObserver(this);
    if (!m_panel)
        return;
    if (auto root = m_panel->superview())
        root->endEditing(true);
    auto panel = m_panel;
    // The fading backdrop belongs to this closing; an opening meanwhile makes a new one.
    auto backdrop = std::move(m_backdrop);
    // isOpen() reads this pointer, so the host counts as closed from here on, before the slide has
    // ended.
    m_backdrop = nullptr;
    const double y = positions().hidden();
    ui::View::animate(seconds, [panel, backdrop, y] {
        setY(*panel, y);
        if (backdrop)
            backdrop->setAlpha(0);
    }, [panel, backdrop](bool finished) {
        // The backdrop goes even when the animation was cut short, since the host no longer refers
        // to it and could not remove it later.
        if (backdrop)
            backdrop->removeFromSuperview();
        // Below the screen the panel is out of sight and out of reach until it opens again.
        if (finished)
            panel->setHidden(true);
    });
}

void CommentPanelHost::clearDraft()
{
    if (m_panel)
        m_panel->clearContentAction();
}

void CommentPanelHost::keyboardWillShow(const base::Notification& notification)
{
    if (!m_panel)
        return;
    auto panel = m_panel;
    // The panel's foot meets the top of the keyboard: with a resting top of 280 and a keyboard of
    // 216 the top goes to 64.
    const double y = positions().onKeyboard(ui::Keyboard::endFrame(notification).height());
    ui::View::animate(0.3, [panel, y] { setY(*panel, y); });
}

void CommentPanelHost::keyboardWillHide()
{
    if (!m_panel)
        return;
    auto panel = m_panel;
    // The keyboard can go while the panel stays open; the panel then rests at the foot of the
    // screen instead of leaving it.
    const double y = positions().resting();
    ui::View::animate(0.3, [panel, y] { setY(*panel, y); });
}

std::map<std::string, std::string> CommentPanelHost::postForm(const std::string& itemId, const std::string& func,
    const std::string& text, const LoginUnit* user, const std::string& preSortid)
{
    // Later writes win: the parameters of moreInfo() replace device values with the same key, and
    // the fields below replace both.
    auto form = SystemUtils::deviceInfo();
    for (auto& [key, value] : RequestParams::moreInfo())
        form[key] = value;
    form["newsid"] = itemId;
    // Without a login the username and userid keys are still sent, with empty values.
    form["username"] = user ? user->username : "";
    form["content"] = text;
    form["func"] = func;
    form["pre_comment"] = preSortid;
    form["userid"] = user ? std::to_string(user->uid) : "";
    return form;
}

void CommentPanelHost::openIn(std::shared_ptr<CommentPanelHost>& slot, double backdropAlpha, const std::shared_ptr<ui::View>& host,
    const std::shared_ptr<WriteCommentViewDelegate>& delegate, const NewsCommentUnit* target)
{
    // The alpha counts only when the host is made; later calls with another value keep the first
    // one.
    if (!slot)
        slot = create(backdropAlpha);
    slot->open(host, delegate, target ? target->sortid : "", target ? target->username : "");
}

void CommentPanelHost::closeIn(const std::shared_ptr<CommentPanelHost>& slot, double seconds)
{
    if (slot)
        slot->close(seconds);
}

bool CommentPanelHost::escapeIn(const std::shared_ptr<CommentPanelHost>& slot)
{
    // An open host has a panel, since open() makes the panel before the backdrop, so the panel can
    // be used below without its own check.
    if (!slot || !slot->isOpen())
        return false;
    slot->m_panel->close();
    // A screen that went away no longer hears its panel's close: the panel closes by itself.
    if (slot->isOpen())
        slot->close(0.3);
    return true;
}

bool CommentPanelHost::tellPostOutcome(HttpBase& request, bool succeeded)
{
    // The cast is reached on success only and requires that the request really is an
    // HttpSubmitComment, as it is when sent through post().
    notice(succeeded ? static_cast<HttpSubmitComment&>(request).msg : postFailureText(request));
    return succeeded;
}

std::string CommentPanelHost::postFailureText(const HttpBase& request)
{
    // An empty errorMsg falls back to a text saying that the server could not be reached.
    return request.errorMsg.empty() ? std::string("抱歉，无法与服务端连接") : request.errorMsg;
}

void CommentPanelHost::riseLikeMark(const std::shared_ptr<ui::View>& over, double y, ui::Color color)
{
    // On a 320 pt wide screen the mark spans 275 to 305.
    auto plus = std::make_shared<ui::Label>(ui::Rect { ui::Screen::main().bounds().width() - 45, y, 30, 20 });
    plus->setBackgroundColor(ui::Color::clearColor());
    plus->setFont(ui::Font::boldSystemFont(17));
    plus->setTextAlignment(ui::TextAlignment::Center);
    plus->setTextColor(color);
    plus->setText("+1");
    plus->setUserInteractionEnabled(false);
    over->addSubview(plus);
    // The closures hold the label, and it is removed whether or not the animation ran to its end.
    ui::View::animate(1.0, [plus] {
        ui::Rect frame = plus->frame();
        frame.origin.y -= 40;
        plus->setFrame(frame);
        plus->setAlpha(0);
    }, [plus](bool) { plus->removeFromSuperview(); });
}

void CommentPanelHost::notice(const std::string& text)
{
    // back() on an empty list is undefined, so without a window the notice is dropped.
    const auto& windows = ui::Application::shared().windows();
    if (!windows.empty())
        ui::Notice::showText(windows.back(), text);
}
