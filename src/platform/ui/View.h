#pragma once

#include "platform/gfx/AffineTransform.h"
#include "platform/gfx/Color.h"
#include "platform/ui/Layer.h"
#include "platform/gfx/Rect.h"

#include <functional>
#include <memory>
#include <vector>

namespace ui {

class GestureRecognizer;
class Painter;
class Touch;
class Window;

enum class ContentMode {
    ScaleToFill,
    ScaleAspectFit,
    ScaleAspectFill,
    Redraw,
    Center,
    Top,
    Bottom,
    Left,
    Right,
    TopLeft,
    TopRight,
    BottomLeft,
    BottomRight,
};

// Which parts of a view's frame stretch when its superview's size changes.
enum Autoresizing : unsigned {
    AutoresizingNone = 0,
    FlexibleLeftMargin = 1 << 0,
    FlexibleWidth = 1 << 1,
    FlexibleRightMargin = 1 << 2,
    FlexibleTopMargin = 1 << 3,
    FlexibleHeight = 1 << 4,
    FlexibleBottomMargin = 1 << 5,
};

// Options of View::animate. Apart from AnimationRepeat (which never completes) they are
// only told to the process's AnimationObserver.
enum AnimationOptions : unsigned {
    AnimationNone = 0,
    AnimationAllowUserInteraction = 1 << 1,
    AnimationBeginFromCurrentState = 1 << 2,
    AnimationRepeat = 1 << 3,
    AnimationAutoreverse = 1 << 4,
    AnimationCurveEaseInOut = 0 << 16,
    AnimationCurveEaseIn = 1 << 16,
    AnimationCurveEaseOut = 2 << 16,
    AnimationCurveLinear = 3 << 16,
};

// A rectangle of the screen with a place in the view tree.
//
// Geometry: `bounds` is the view's own coordinate system (its origin is the scroll offset of a
// scroll view), `center` is where the middle of the bounds sits in the superview, and `transform`
// turns and scales the view around that centre. `frame` is derived: the bounding box of the
// transformed bounds in the superview, so a quarter turn swaps its width and height.
//
// Views are always held by std::shared_ptr (make them with std::make_shared); a view keeps its
// subviews alive and refers to its superview without owning it. A view may add subviews in its
// own constructor.
class View : public std::enable_shared_from_this<View> {
public:
    View() = default;
    explicit View(Rect frame);
    virtual ~View();
    View(const View&) = delete;
    View& operator=(const View&) = delete;

    // Geometry.
    Rect frame() const;
    // Sets the centre and, through the transform, the bounds size.
    virtual void setFrame(Rect frame);
    Rect bounds() const { return m_bounds; }
    // A new size resizes the autoresizing subviews and marks the view for layout.
    virtual void setBounds(Rect bounds);
    Point center() const { return m_center; }
    void setCenter(Point center);
    const AffineTransform& transform() const { return m_transform; }
    void setTransform(const AffineTransform& transform);

    // Appearance.
    double alpha() const { return m_alpha; }
    void setAlpha(double alpha);
    bool isHidden() const { return m_hidden; }
    virtual void setHidden(bool hidden) { m_hidden = hidden; }
    Color backgroundColor() const { return m_backgroundColor; }
    void setBackgroundColor(Color color);
    bool isOpaque() const { return m_opaque; }
    void setOpaque(bool opaque) { m_opaque = opaque; }
    bool clipsToBounds() const { return m_layer.masksToBounds(); }
    void setClipsToBounds(bool clips) { m_layer.setMasksToBounds(clips); }
    ContentMode contentMode() const { return m_contentMode; }
    void setContentMode(ContentMode mode) { m_contentMode = mode; }
    Layer& layer() { return m_layer; }
    const Layer& layer() const { return m_layer; }

    int tag() const { return m_tag; }
    void setTag(int tag) { m_tag = tag; }
    // Depth-first, this view first; null when no view in the subtree has the tag.
    std::shared_ptr<View> viewWithTag(int tag);

    bool isUserInteractionEnabled() const { return m_userInteractionEnabled; }
    void setUserInteractionEnabled(bool enabled) { m_userInteractionEnabled = enabled; }

    unsigned autoresizingMask() const { return m_autoresizingMask; }
    void setAutoresizingMask(unsigned mask) { m_autoresizingMask = mask; }
    void setAutoresizesSubviews(bool autoresizes) { m_autoresizesSubviews = autoresizes; }

    // The tree. Adding a view that already has a superview moves it; adding an ancestor of this
    // view (or the view itself) does nothing.
    std::shared_ptr<View> superview() const;
    const std::vector<std::shared_ptr<View>>& subviews() const { return m_subviews; }
    void addSubview(std::shared_ptr<View> view);
    // An index past the end appends.
    void insertSubviewAt(std::shared_ptr<View> view, size_t index);
    // When the sibling is not a subview of this view, these append.
    void insertSubviewAbove(std::shared_ptr<View> view, const View* sibling);
    void insertSubviewBelow(std::shared_ptr<View> view, const View* sibling);
    void removeFromSuperview();
    void bringSubviewToFront(const View* view);
    void sendSubviewToBack(const View* view);
    void exchangeSubviewAtIndex(size_t first, size_t second);
    // True for the view itself too.
    bool isDescendantOf(const View* view) const;
    // The window at the root of the tree, or null.
    std::shared_ptr<Window> window() const;

    // Layout. `setNeedsLayout` only marks the view; the main run loop lays out every marked view
    // once in its next turn (a view just added to a superview is marked, as is the superview).
    // `layoutIfNeeded` lays out now: this view when marked, then its subviews, depth first.
    void setNeedsLayout();
    void layoutIfNeeded();
    // Sizes its subviews. The base does nothing (autoresizing applies when the size changes).
    virtual void layoutSubviews() { }

    // Drawing is done by the Renderer (Renderer.h): it paints the background, then calls `draw`
    // for the view's own content, then draws the subviews. Views of the platform override
    // `draw`; the base runs `drawRect` with Painter::current() set, for custom content.
    virtual void draw(Painter& painter);
    virtual void drawRect(Rect) { }
    void setNeedsDisplay() { m_needsDisplay = true; }
    bool needsDisplay() const { return m_needsDisplay; }
    void clearNeedsDisplay() { m_needsDisplay = false; }

    // The size the view would like within `size`; the base keeps its current size.
    virtual Size sizeThatFits(Size size) const;
    void sizeToFit();

    // Coordinates. A null view stands for this view's window (its root view when it has no window).
    Point convertPointTo(Point point, const View* view) const;
    Point convertPointFrom(Point point, const View* view) const;
    Rect convertRectTo(const Rect& rect, const View* view) const;
    Rect convertRectFrom(const Rect& rect, const View* view) const;
    // The point of the superview's coordinates in this view's, and back.
    Point convertFromSuperview(Point point) const;
    Point convertToSuperview(Point point) const;

    // Hit testing; the point is in this view's coordinates.
    virtual bool pointInside(Point point) const;
    // The deepest visible, interactive view under the point, trying the front-most subview first;
    // null when the point is outside this view or it is hidden, (nearly) transparent or not interactive.
    virtual std::shared_ptr<View> hitTest(Point point);

    // First responder. Only views that accept it (text inputs) become it; becoming it resigns
    // the previous one, and a text input brings up the keyboard.
    virtual bool canBecomeFirstResponder() const { return false; }
    virtual bool becomeFirstResponder();
    virtual bool resignFirstResponder();
    bool isFirstResponder() const;
    // Resigns the first responder when it is this view or inside it; `force` lets it go without
    // asking its delegate. Returns whether none is left there.
    bool endEditing(bool force);

    // The reader's escape (the window's Escape key) offered to a view laid over a window's content,
    // such as a sheet: true when it took it (closed as its own cancel closes it). The base takes none.
    virtual bool accessibilityPerformEscape() { return false; }

    // --- Gesture recognisers and touches (GestureRecognizer.h, TouchDispatcher.h) ---
    // Recognisers are kept in the order added. Adding one that belongs to another view moves it
    // here; removing one drops any gesture in progress without calling its targets.
    void addGestureRecognizer(std::shared_ptr<GestureRecognizer> recognizer);
    void removeGestureRecognizer(const std::shared_ptr<GestureRecognizer>& recognizer);
    const std::vector<std::shared_ptr<GestureRecognizer>>& gestureRecognizers() const { return m_gestureRecognizers; }

    // Touches reach the hit-tested view first and then its superviews, until one takes them by
    // returning true from touchesBegan; that view receives the rest of the touch sequence.
    // Controls take their touches through Control's own calls. The base takes none.
    virtual bool touchesBegan(const std::vector<const Touch*>&) { return false; }
    virtual void touchesMoved(const std::vector<const Touch*>&) { }
    virtual void touchesEnded(const std::vector<const Touch*>&) { }
    virtual void touchesCancelled(const std::vector<const Touch*>&) { }
    // --- end of gesture recognisers and touches ---

    // The mouse's wheel or a touchpad turned over this view by `delta` points of content (a
    // wheel's notch is `wheelNotch`; down and right are positive). The window offers it to the
    // view under the pointer and then to its superviews until one returns true, meaning it took
    // it (moved, or counts it towards a notch). The base takes none.
    static constexpr double wheelNotch = 40;
    virtual bool scrollWheel(Point /*delta*/) { return false; }

    // Animation: `changes` applies at once; `completion` (finished = true) runs on the main run
    // loop after delay + duration, or in the next turn when both are 0, and never for an
    // animation with AnimationRepeat. Told to the process's AnimationObserver, if any.
    static void animate(double duration, double delay, unsigned options, const std::function<void()>& changes,
        std::function<void(bool)> completion = {});
    static void animate(double duration, const std::function<void()>& changes, std::function<void(bool)> completion = {});

protected:
    // Told after this view became or stopped being the first responder, before the keyboard
    // notification is posted.
    virtual void didBecomeFirstResponder() { }
    virtual void didResignFirstResponder() { }
    // True while endEditing(true) resigns: a text input must then let go without asking.
    static bool isEndingEditingByForce();

    // Hooks, called after the change (didMove…) or just before it (willMove…).
    virtual void didMoveToSuperview() { }
    virtual void willMoveToWindow(Window*) { }
    virtual void didMoveToWindow() { }

private:
    friend class Window;
    friend struct LayoutPass;
    void recordAnimatedChange(const char* property);
    void detachFromSuperview();
    void insertSubviewNextTo(std::shared_ptr<View> view, const View* sibling, size_t offset);
    void notifyWillMoveToWindow(Window* window);
    void notifyDidMoveToWindow();
    void resizeSubviews(Size oldSize);
    void autoresize(Size oldSuperSize, Size newSuperSize);
    Point boundsCenter() const { return m_bounds.center(); }
    // Maps from this view's coordinates to the space above its root (the screen for a window).
    Point convertToRootSpace(Point point) const;
    Point convertFromRootSpace(Point point) const;
    const View* conversionTarget(const View* view) const;

    // The superview, which owns this view and clears the pointer when it lets go of it or dies.
    // A plain pointer, so that a view can build its subviews in its constructor, before a
    // shared_ptr to it exists.
    View* m_superview { nullptr };
    std::vector<std::shared_ptr<View>> m_subviews;
    std::vector<std::shared_ptr<GestureRecognizer>> m_gestureRecognizers;
    Rect m_bounds;
    Point m_center;
    AffineTransform m_transform;
    Layer m_layer { this };
    double m_alpha { 1 };
    Color m_backgroundColor;
    ContentMode m_contentMode { ContentMode::ScaleToFill };
    unsigned m_autoresizingMask { AutoresizingNone };
    int m_tag { 0 };
    bool m_hidden { false };
    bool m_opaque { true };
    bool m_userInteractionEnabled { true };
    bool m_autoresizesSubviews { true };
    bool m_needsLayout { false };
    bool m_layoutQueued { false }; // waiting in the main loop's layout pass
    bool m_needsDisplay { false };
};

}
