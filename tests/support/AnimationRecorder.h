#pragma once

#include "platform/ui/AnimationObserver.h"

#include <cstddef>
#include <memory>
#include <string>
#include <vector>

namespace testsupport {

// Keeps every animation started in its process, in order, so that a test can assert "a 0.3 s
// fade of that view" without looking at frames.
//
//     auto animations = testsupport::AnimationRecorder::installOnCurrentProcess();
//     ... animate ...
//     EXPECT_DOUBLE_EQ(animations->lastChange(view.get(), "alpha")->duration, 0.3);
class AnimationRecorder final : public ui::AnimationObserver {
public:
    using Kind = ui::AnimationRecord::Kind;

    // One property that a View::animate block set on one view.
    struct Change {
        const ui::View* view;
        std::string property;
        bool operator==(const Change&) const = default;
    };

    struct Entry : ui::AnimationRecord {
        // View animations: the changes made in the block.
        std::vector<Change> changes;

        bool changed(const ui::View* view, const std::string& property) const;
    };

    // A recorder installed on the current process, which keeps it until it ends.
    static std::shared_ptr<AnimationRecorder> installOnCurrentProcess();

    const std::vector<Entry>& entries() const { return m_entries; }
    // The last view animation that changed the property of the view, or null.
    const Entry* lastChange(const ui::View* view, const std::string& property) const;
    // The last layer animation added to the view's layer under the key, or null.
    const Entry* lastLayerAnimation(const ui::View* view, const std::string& key) const;
    void clear();

    void viewAnimationBegan(const ui::AnimationRecord& animation) override;
    void viewAnimationEnded() override;
    void viewPropertyChanged(const ui::View* view, const char* property) override;
    void layerAnimationAdded(const ui::AnimationRecord& animation) override;

private:
    std::vector<Entry> m_entries;
    std::vector<size_t> m_open; // the view animations whose blocks run, innermost last
};

}
