/*
 * Appends an entry for each animation reported to it and answers queries from the newest entry
 * backwards. A view animation is bracketed by beginViewAnimation and endViewAnimation; m_open
 * stacks the indices of those still open, and recordChange writes to the top one. Indices are kept
 * because m_entries can move its contents as it grows. For the same reason a pointer returned by a
 * query holds only until the next entry is added or the log is cleared.
 */
#include "platform/ui/AnimationLog.h"

#include "platform/base/RunLoop.h"

#include <algorithm>

namespace ui {

bool AnimationLog::Entry::changed(const View* v, const std::string& property) const
{
    return std::find(changes.begin(), changes.end(), Change { v, property }) != changes.end();
}

AnimationLog& AnimationLog::shared()
{
    static AnimationLog log;
    return log;
}

const AnimationLog::Entry* AnimationLog::lastChange(const View* view, const std::string& property) const
{
    for (auto it = m_entries.rbegin(); it != m_entries.rend(); ++it) {
        if (it->kind == Kind::View && it->changed(view, property))
            return &*it;
    }
    return nullptr;
}

const AnimationLog::Entry* AnimationLog::lastLayerAnimation(const View* view, const std::string& key) const
{
    for (auto it = m_entries.rbegin(); it != m_entries.rend(); ++it) {
        if (it->kind != Kind::View && it->view == view && it->key == key)
            return &*it;
    }
    return nullptr;
}

void AnimationLog::clear()
{
    m_entries.clear();
    // Without this a block still open would leave an index to an entry that is gone; now its later
    // changes are ignored.
    m_open.clear();
}

size_t AnimationLog::beginViewAnimation(double duration, double delay, unsigned options)
{
    Entry entry;
    entry.kind = Kind::View;
    entry.startTime = base::RunLoop::main().now();
    entry.duration = duration;
    entry.delay = delay;
    entry.options = options;
    m_entries.push_back(std::move(entry));
    m_open.push_back(m_entries.size() - 1);
    return m_entries.size() - 1;
}

void AnimationLog::endViewAnimation(size_t index)
{
    std::erase(m_open, index);
}

void AnimationLog::recordChange(const View* view, const char* property)
{
    if (m_open.empty() || m_open.back() >= m_entries.size())
        return;
    Entry& entry = m_entries[m_open.back()];
    // Setting a property twice in one block leaves one change.
    if (!entry.changed(view, property))
        entry.changes.push_back({ view, property });
}

void AnimationLog::recordLayerAnimation(Entry entry)
{
    entry.startTime = base::RunLoop::main().now();
    m_entries.push_back(std::move(entry));
}

}
