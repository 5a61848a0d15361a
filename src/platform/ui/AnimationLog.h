#pragma once

#include "platform/ui/BasicAnimation.h"
#include "platform/ui/TimingFunction.h"

#include <cstddef>
#include <string>
#include <vector>

namespace ui {

class Layer;
class View;

// Every animation started in the process, in order, so that a test can assert "a 0.3 s fade
// of that view" without looking at frames. Animations never interpolate here: their end values
// apply at once and this log is the only trace of their timing.
class AnimationLog {
public:
    enum class Kind { View, Basic, Transition };

    // One property that a View::animate block set on one view ("frame", "bounds", "center",
    // "transform", "alpha", "backgroundColor").
    struct Change {
        const View* view;
        std::string property;
        bool operator==(const Change&) const = default;
    };

    struct Entry {
        Kind kind { Kind::View };
        double startTime { 0 }; // on the main run loop's clock
        double duration { 0 };
        double delay { 0 };
        // View animations: their options and the changes made in the block.
        unsigned options { 0 };
        std::vector<Change> changes;
        // Layer animations: the layer, its view, the key and what was added.
        const Layer* layer { nullptr };
        const View* view { nullptr };
        std::string key;
        TimingFunction timing;
        std::string keyPath; // basic animations
        AnimationValue fromValue;
        AnimationValue toValue;
        std::string type; // transitions
        std::string subtype;

        bool changed(const View* v, const std::string& property) const;
    };

    static AnimationLog& shared();

    const std::vector<Entry>& entries() const { return m_entries; }
    // The last view animation that changed the property of the view, or null.
    const Entry* lastChange(const View* view, const std::string& property) const;
    // The last layer animation added to the view's layer under the key, or null.
    const Entry* lastLayerAnimation(const View* view, const std::string& key) const;
    void clear();

    // Used by View::animate: the block's changes go to the innermost open entry.
    size_t beginViewAnimation(double duration, double delay, unsigned options);
    void endViewAnimation(size_t index);
    bool isRecordingChanges() const { return !m_open.empty(); }
    void recordChange(const View* view, const char* property);
    // Used by Layer.
    void recordLayerAnimation(Entry entry);

private:
    std::vector<Entry> m_entries;
    std::vector<size_t> m_open;
};

}
