/*
 * Keeps the ids of read articles as one array in the user settings and answers questions from it.
 * The object caches nothing: readNews decodes the stored array on each call and hasRead searches
 * that decoded copy. addReadNews works on the raw array instead, so elements it cannot interpret
 * survive the rewrite. Both paths turn elements into ids with the same two helpers, so an id that
 * addReadNews takes as present is one that hasRead finds.
 */
#include "Model/Util/ReadHandler.h"

#include "platform/base/ProcessContext.h"

#include "platform/base/Text.h"
#include "platform/base/UserDefaults.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <memory>
#include <mutex>

namespace {

// The integer value of one stored element; nothing for kinds that have none.
std::optional<int64_t> integerValue(const base::Value& value)
{
    if (const auto* number = value.asInteger())
        return *number;
    // Converting a double outside the int64 range is undefined, so the value is clamped first;
    // infinities and NaN give nothing.
    if (const auto* number = value.asDouble())
        return std::isfinite(*number) ? std::optional<int64_t>(static_cast<int64_t>(std::clamp(*number, -9.2e18, 9.2e18))) : std::nullopt;
    if (const auto* flag = value.asBool())
        return *flag ? 1 : 0;
    if (const auto* text = value.asString())
        return base::Text::intValue(*text);
    return std::nullopt;
}

// Saturates instead of wrapping: 3000000000 becomes 2147483647, where a plain cast would give an
// unrelated negative id.
int32_t clampedToInt32(int64_t value)
{
    return static_cast<int32_t>(std::clamp<int64_t>(value, INT32_MIN, INT32_MAX));
}

}

ReadHandler& ReadHandler::getInstance()
{
    return base::ProcessContext::current().service<ReadHandler>([] { return std::shared_ptr<ReadHandler>(new ReadHandler); });
}

std::optional<std::vector<int32_t>> ReadHandler::readNews() const
{
    const base::Value stored = base::UserDefaults::standard().object(kReadNewsKey);
    const base::Value::Array* list = stored.asArray();
    if (!list)
        return std::nullopt;
    std::vector<int32_t> ids;
    ids.reserve(list->size());
    for (const base::Value& element : *list) {
        if (auto id = integerValue(element))
            ids.push_back(clampedToInt32(*id));
    }
    return ids;
}

bool ReadHandler::hasRead(int32_t id) const
{
    const auto ids = readNews();
    return ids && std::ranges::find(*ids, id) != ids->end();
}

void ReadHandler::addReadNews(int32_t id)
{
    std::lock_guard lock(m_mutex);
    auto& defaults = base::UserDefaults::standard();
    const base::Value stored = defaults.object(kReadNewsKey);
    base::Value::Array list;
    if (const base::Value::Array* old = stored.asArray())
        list = *old;
    for (const base::Value& element : list) {
        if (auto value = integerValue(element); value && clampedToInt32(*value) == id)
            return;
    }
    list.emplace_back(id);
    // The store writes it within this run-loop turn, with the turn's other changes.
    defaults.set(kReadNewsKey, std::move(list));
}
