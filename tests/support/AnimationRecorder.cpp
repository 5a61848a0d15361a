/*
 * Logs animations in the order they start and lets a test search the log backwards for the newest
 * match. A view animation gets its entry when its block begins, and property changes reported
 * until the block ends are added to that entry. Layer animations are logged too, but never become
 * the open block.
 */
#include "support/AnimationRecorder.h"

#include <algorithm>

namespace testsupport {

bool AnimationRecorder::Entry::changed(const ui::View* view, const std::string& property) const
{
    return std::find(changes.begin(), changes.end(), Change { view, property }) != changes.end();
}

std::shared_ptr<AnimationRecorder> AnimationRecorder::installOnCurrentProcess()
{
    auto recorder = std::make_shared<AnimationRecorder>();
    ui::AnimationObserver::install(recorder);
    return recorder;
}

// The pointer leads into the entry list, so a later animation or clear() can leave it dangling.
const AnimationRecorder::Entry* AnimationRecorder::lastChange(const ui::View* view, const std::string& property) const
{
    for (auto it = m_entries.rbegin(); it != m_entries.rend(); ++it) {
        if (it->kind == Kind::View && it->changed(view, property))
            return &*it;
    }
    return nullptr;
}

const AnimationRecorder::Entry* AnimationRecorder::lastLayerAnimation(const ui::View* view, const std::string& key) const
{
    for (auto it = m_entries.rbegin(); it != m_entries.rend(); ++it) {
        if (it->kind != Kind::View && it->view == view && it->key == key)
            return &*it;
    }
    return nullptr;
}

void AnimationRecorder::clear()
{
    m_entries.clear();
    // The open blocks are indexes into the entries, so both lists must be emptied together.
    m_open.clear();
}

void AnimationRecorder::viewAnimationBegan(const ui::AnimationRecord& animation)
{
    m_entries.push_back({ animation, {} });
    // An index stays valid when the vector grows, where a pointer to the entry would not.
    m_open.push_back(m_entries.size() - 1);
}

void AnimationRecorder::viewAnimationEnded()
{
    // After a clear() inside a block there is nothing left to close.
    if (!m_open.empty())
        m_open.pop_back();
}

void AnimationRecorder::viewPropertyChanged(const ui::View* view, const char* property)
{
    if (m_open.empty())
        return;
    // With nested blocks, only the innermost one gets the change.
    Entry& entry = m_entries[m_open.back()];
    if (!entry.changed(view, property))
        entry.changes.push_back({ view, property });
}

void AnimationRecorder::layerAnimationAdded(const ui::AnimationRecord& animation)
{
    m_entries.push_back({ animation, {} });
}

}
