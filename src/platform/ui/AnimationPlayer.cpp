/*
 * Makes animations visible although the views already hold their end values, by putting in-between
 * looks on them for one frame at a time. View blocks arrive as a beginning, property changes and
 * an end, layer animations in one call; both become entries in m_tracks. frameAt applies each
 * running track's look, and the Frame it returns puts the saved looks back when destroyed, so it
 * has to stay alive while the frame is drawn. The times passed in must be on the same clock as the
 * records' start times.
 */
#include "platform/ui/AnimationPlayer.h"

#include "platform/ui/View.h"
#include "platform/ui/Window.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace ui {

namespace {

double mix(double from, double to, double progress)
{
    return from + (to - from) * progress;
}

Point mix(Point from, Point to, double progress)
{
    return { mix(from.x, to.x, progress), mix(from.y, to.y, progress) };
}

Color mix(Color from, Color to, double progress)
{
    return { mix(from.red, to.red, progress), mix(from.green, to.green, progress), mix(from.blue, to.blue, progress),
        mix(from.alpha, to.alpha, progress) };
}

AffineTransform mix(const AffineTransform& from, const AffineTransform& to, double progress)
{
    return { mix(from.a, to.a, progress), mix(from.b, to.b, progress), mix(from.c, to.c, progress), mix(from.d, to.d, progress),
        mix(from.tx, to.tx, progress), mix(from.ty, to.ty, progress) };
}

TimingFunction curveOf(unsigned options)
{
    // The curve sits in bits 16 and 17, so the mask keeps other flags, such as repeat, from
    // upsetting the comparison.
    switch (options & (3u << 16)) {
    case AnimationCurveEaseIn:
        return TimingFunction::easeIn();
    case AnimationCurveEaseOut:
        return TimingFunction::easeOut();
    case AnimationCurveLinear:
        return TimingFunction::linear();
    default:
        return TimingFunction::easeInEaseOut();
    }
}

// A view shows on screen while it and its superviews are in a window and none is hidden.
bool isOnScreen(const View& view)
{
    if (!view.window())
        return false;
    for (const View* at = &view; at; at = at->superview().get()) {
        if (at->isHidden())
            return false;
    }
    return true;
}

// A number an animation value holds, or `fallback` when it holds none.
double numberOr(const AnimationValue& value, double fallback)
{
    if (const double* number = std::get_if<double>(&value))
        return *number;
    return fallback;
}

Point pointOr(const AnimationValue& value, Point fallback)
{
    if (const Point* point = std::get_if<Point>(&value))
        return *point;
    return fallback;
}

}

struct AnimationPlayer::Frame::Saved {
    std::weak_ptr<View> view;
    Look look;
};

AnimationPlayer::Frame::~Frame()
{
    // Newest first, because a view with two tracks is saved twice, the second time with the first
    // track's look already on it. Its own look was saved first and so has to be put back last.
    for (auto it = m_saved.rbegin(); it != m_saved.rend(); ++it) {
        if (auto view = it->view.lock())
            apply(*view, it->look);
    }
}

double AnimationPlayer::curveValue(const TimingFunction& curve, double time)
{
    time = std::clamp(time, 0.0, 1.0);
    // The cubic Bézier's x(s) and y(s) from (0, 0) to (1, 1); find s where x(s) = time by
    // bisection (x rises monotonically for control points between 0 and 1), then read y(s).
    auto bezier = [](double p1, double p2, double s) {
        const double r = 1 - s;
        return 3 * r * r * s * p1 + 3 * r * s * s * p2 + s * s * s;
    };
    double low = 0, high = 1, s = time;
    // Each pass halves the range, so after 40 it is 2 to the power -40 wide, about a millionth of
    // a millionth.
    for (int i = 0; i < 40; ++i) {
        s = (low + high) / 2;
        if (bezier(curve.c1x, curve.c2x, s) < time)
            low = s;
        else
            high = s;
    }
    return bezier(curve.c1y, curve.c2y, s);
}

AnimationPlayer::Look AnimationPlayer::lookOf(const View& view)
{
    return { view.center(), view.transform(), view.alpha(), view.backgroundColor() };
}

void AnimationPlayer::apply(View& view, const Look& look)
{
    // Outside any animation block, so nothing is told to the observer.
    if (view.center() != look.center)
        view.setCenter(look.center);
    if (!(view.transform() == look.transform))
        view.setTransform(look.transform);
    if (view.alpha() != look.alpha)
        view.setAlpha(look.alpha);
    if (!(view.backgroundColor() == look.background))
        view.setBackgroundColor(look.background);
}

double AnimationPlayer::progressAt(const Track& track, double now)
{
    // During a delay this holds the view at the track's starting look, although its end values are
    // already set.
    if (now <= track.start)
        return 0;
    if (track.duration <= 0)
        return 1;
    double elapsed = (now - track.start) / track.duration;
    if (track.repeats) {
        // An autoreversing cycle lasts two durations. At 1.25 durations it is on its way back at
        // 0.75, while a plain repeat is at 0.25 of its next run.
        const double cycle = track.autoreverses ? 2 : 1;
        elapsed = std::fmod(elapsed, cycle);
        if (elapsed > 1)
            elapsed = 2 - elapsed;
    }
    // viewAnimationEnded can ask about a track that is over but not yet dropped; the cap keeps it
    // at its end.
    return std::min(elapsed, 1.0);
}

AnimationPlayer::Look AnimationPlayer::lookAt(const Track& track, const Look& own, double now)
{
    const double progress = curveValue(track.curve, progressAt(track, now));
    // Starting from the view's own look means a layer animation alters just the value it names,
    // and a key path not handled below changes nothing.
    Look look = own;
    // An empty key path marks a track made from a view block. It sets all four values, replacing
    // what an earlier track put on the view in this frame.
    if (track.keyPath.empty()) {
        look.center = mix(track.from.center, track.to.center, progress);
        look.transform = mix(track.from.transform, track.to.transform, progress);
        look.alpha = mix(track.from.alpha, track.to.alpha, progress);
        look.background = mix(track.from.background, track.to.background, progress);
    } else if (track.keyPath == "opacity") {
        // A missing end falls back to the view's own alpha: with only a from value of 0, a view at
        // 0.8 fades from 0 to 0.8.
        look.alpha = mix(numberOr(track.fromValue, own.alpha), numberOr(track.toValue, own.alpha), progress);
    } else if (track.keyPath == "position") {
        look.center = mix(pointOr(track.fromValue, own.center), pointOr(track.toValue, own.center), progress);
    } else if (track.keyPath == "transform.scale") {
        // Scale and rotation are combined with the view's own transform instead of replacing it,
        // so the fallbacks are the neutral values, 1 here and 0 for rotation.
        const double scale = mix(numberOr(track.fromValue, 1), numberOr(track.toValue, 1), progress);
        look.transform = AffineTransform::makeScale(scale, scale).concat(own.transform);
    } else if (track.keyPath == "transform.rotation" || track.keyPath == "transform.rotation.z") {
        look.transform = own.transform.rotated(mix(numberOr(track.fromValue, 0), numberOr(track.toValue, 0), progress));
    }
    return look;
}

void AnimationPlayer::dropEnded(double now)
{
    std::erase_if(m_tracks, [now](const Track& track) {
        auto view = track.view.lock();
        // Leaving the screen ends even a repeating track for good; showing the view again does not
        // resume it.
        if (!view || !isOnScreen(*view))
            return true;
        return !track.repeats && now >= track.start + track.duration;
    });
}

bool AnimationPlayer::isAnimating(double now)
{
    dropEnded(now);
    return !m_tracks.empty();
}

AnimationPlayer::Frame AnimationPlayer::frameAt(double now)
{
    dropEnded(now);
    Frame frame;
    for (const Track& track : m_tracks) {
        // dropEnded has just removed the tracks whose view is gone, which is why the pointer is
        // used without a check.
        auto view = track.view.lock();
        // Read again for each track, so a second track on the same view builds on the first, such
        // as a fade on top of a scale.
        const Look own = lookOf(*view);
        frame.m_saved.push_back({ view, own });
        apply(*view, lookAt(track, own, now));
    }
    return frame;
}

void AnimationPlayer::viewAnimationBegan(const AnimationRecord& animation)
{
    m_blocks.push_back({ animation, {} });
}

void AnimationPlayer::viewPropertyChanged(const View* view, const char* property)
{
    if (m_blocks.empty() || !view)
        return;
    // A frame's or bounds' size jumps; its position moves with the centre.
    (void)property;
    auto& before = m_blocks.back().before;
    // Only a view's first change in a block is kept, as later ones would save a look that the
    // block has already altered.
    const bool seen = std::any_of(before.begin(), before.end(), [view](const auto& entry) { return entry.first.lock().get() == view; });
    if (seen)
        return;
    // A view that no shared_ptr owns gives null here and is not animated.
    auto shared = std::const_pointer_cast<View>(view->weak_from_this().lock());
    // This look becomes the track's starting point, so the call has to come before the view takes
    // its new value.
    if (shared)
        before.emplace_back(shared, lookOf(*view));
}

void AnimationPlayer::viewAnimationEnded()
{
    if (m_blocks.empty())
        return;
    Block block = std::move(m_blocks.back());
    m_blocks.pop_back();
    const AnimationRecord& record = block.record;
    // The block's start time stands for the present when asking how far an older track has got.
    const double now = record.startTime;
    for (auto& [weak, from] : block.before) {
        auto view = weak.lock();
        if (!view)
            continue;
        Track track;
        track.view = view;
        track.from = from;
        // The block's setters have applied the end values at once, so the present look is the
        // target.
        track.to = lookOf(*view);
        track.start = record.startTime + std::max(0.0, record.delay);
        track.duration = record.duration;
        track.curve = curveOf(record.options);
        track.repeats = (record.options & AnimationRepeat) != 0;
        track.autoreverses = (record.options & AnimationAutoreverse) != 0;
        // A view still moving goes on from where it shows now.
        for (auto it = m_tracks.begin(); it != m_tracks.end();) {
            if (it->keyPath.empty() && it->view.lock() == view) {
                // With a linear curve, a view halfway from x = 0 to 100 that is sent back to 0
                // starts at 50, not at the 100 it already holds.
                track.from = lookAt(*it, track.from, now);
                it = m_tracks.erase(it);
            } else {
                ++it;
            }
        }
        // Checked after the older tracks are erased, so a block with no duration still stops a
        // running one and leaves the view at its end values.
        if (track.duration > 0 && !(track.from == track.to))
            m_tracks.push_back(std::move(track));
    }
}

void AnimationPlayer::layerAnimationAdded(const AnimationRecord& animation)
{
    // Transitions are not played, and neither is an animation on a layer without a view.
    if (animation.kind != AnimationRecord::Kind::Basic || !animation.view || animation.duration <= 0)
        return;
    auto view = std::const_pointer_cast<View>(animation.view->weak_from_this().lock());
    if (!view)
        return;
    Track track;
    track.view = view;
    track.start = animation.startTime;
    track.duration = animation.duration;
    track.curve = animation.timing;
    track.keyPath = animation.keyPath;
    track.fromValue = animation.fromValue;
    track.toValue = animation.toValue;
    // Under a key in use the layer replaces the animation.
    std::erase_if(m_tracks, [&](const Track& other) { return other.view.lock() == view && other.keyPath == track.keyPath; });
    // Tracks on other key paths stay, so a fade and a scale of one view run side by side.
    m_tracks.push_back(std::move(track));
}

}
