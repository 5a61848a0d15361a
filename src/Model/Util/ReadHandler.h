#pragma once

#include <cstdint>
#include <mutex>
#include <optional>
#include <vector>

// The shared list of articles already read: their ids, in the order they were read, in the
// settings under "KNSStringReadNewsKey". The list only grows; it is never pruned. Lists and the
// special topic draw read rows grey; opening an article, a list row or a topic item marks it.
class ReadHandler {
public:
    static constexpr const char* kReadNewsKey = "KNSStringReadNewsKey";

    // The shared object, made on the first call under a lock, so two first calls from different
    // threads get the same one.
    static ReadHandler& getInstance();

    // The stored ids (each element's integer value: numbers cut toward zero, texts by their
    // leading digits; elements of other kinds are skipped), or nothing when the key is missing
    // or holds no list.
    std::optional<std::vector<int32_t>> readNews() const;
    // Whether an element of the stored list has this integer value: the article is read.
    bool hasRead(int32_t id) const;
    // Appends the id (the settings write it within the run-loop turn), unless an element already has its integer
    // value. Elements this code did not write stay as they are. Reading the list, appending and
    // storing it is one step under a lock, so marks from two threads are all kept.
    void addReadNews(int32_t id);

private:
    ReadHandler() = default;

    std::mutex m_mutex;
};
