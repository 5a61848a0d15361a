#pragma once

#include "platform/gfx/AffineTransform.h"
#include "platform/gfx/Color.h"
#include "platform/gfx/Point.h"
#include "platform/ui/AnimationObserver.h"
#include "platform/ui/TimingFunction.h"

#include <memory>
#include <vector>

namespace ui {

class View;

// Plays animations over time for a screen that shows them (the desktop window). The toolkit
// applies an animation's end values at once; as the process's AnimationObserver this keeps, for
// each view a View::animate block changed, where it was before the block and where it ended, and
// for each basic animation its values; a Frame then puts the views at their in-between values
// for the time of one drawing and back at their own values after it. The model never sees the
// in-between values, so the app behaves as it does headless.
//
// What moves: a view's centre (and through it its frame's position), transform, alpha and
// background colour; a layer's "opacity", "position", "transform.scale" and
// "transform.rotation(.z)". A size change jumps to its end, as it would lay out the subviews
// again. A view that leaves its window stops moving.
class AnimationPlayer final : public AnimationObserver {
public:
    AnimationPlayer() = default;

    // Whether something moves at `now` (on the main run loop's clock).
    bool isAnimating(double now);

    // The views at their values at `now` while the frame lives.
    class Frame {
    public:
        ~Frame();
        Frame(Frame&&) noexcept = default;
        Frame& operator=(Frame&&) = delete;
        Frame(const Frame&) = delete;

    private:
        friend class AnimationPlayer;
        struct Saved;
        Frame() = default;
        std::vector<Saved> m_saved;
    };
    [[nodiscard]] Frame frameAt(double now);

    // The progress along a timing curve at a fraction of its time, both from 0 to 1.
    static double curveValue(const TimingFunction& curve, double time);

    // AnimationObserver.
    void viewAnimationBegan(const AnimationRecord& animation) override;
    void viewAnimationEnded() override;
    void viewPropertyChanged(const View* view, const char* property) override;
    void layerAnimationAdded(const AnimationRecord& animation) override;

    // What a view shows of the animated properties.
    struct Look {
        Point center;
        AffineTransform transform;
        double alpha { 1 };
        Color background;
        bool operator==(const Look&) const = default;
    };

private:
    struct Track {
        std::weak_ptr<View> view;
        Look from;
        Look to;
        double start { 0 };
        double duration { 0 };
        TimingFunction curve;
        bool repeats { false };
        bool autoreverses { false };
        // A layer animation changes one property from its own values, not the view's.
        std::string keyPath;
        AnimationValue fromValue;
        AnimationValue toValue;
    };
    struct Block {
        AnimationRecord record;
        std::vector<std::pair<std::weak_ptr<View>, Look>> before; // each changed view, first seen
    };

    static Look lookOf(const View& view);
    static void apply(View& view, const Look& look);
    // The track's look of its view at `now`, over the view's own look.
    static Look lookAt(const Track& track, const Look& own, double now);
    static double progressAt(const Track& track, double now);
    // Drops the tracks that ended or whose view left its window.
    void dropEnded(double now);

    std::vector<Block> m_blocks;
    std::vector<Track> m_tracks;
};

}
