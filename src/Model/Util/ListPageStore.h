#pragma once

#include <cstddef>
#include <filesystem>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>

// The stored first pages of the lists and searches (their offline copies), each in a file of its
// own under Library/ListPages, named by the MD5 of the list's key. Storing a page writes that
// page's file alone (atomically), so its cost is the page's size, whatever else is stored; the
// settings file holds no page.
//
// Older homes kept every page in the settings entry "NewsTableCache" (a dictionary from the key
// to the reply text as data). The first use of the store in a process moves those pages into
// their files and then removes the entry; an entry whose pages could not all be written stays,
// and the move is tried again at the next start.
class ListPageStore {
public:
    // The settings entry of older homes.
    static constexpr const char* kOldSettingsKey = "NewsTableCache";
    // The largest page stored: 1 MB of reply text. A first page is tens of kilobytes; a bigger
    // reply (huge texts, many thousands of rows) is shown but not kept, and the page stored
    // before it stays, so the next start replays a page of ordinary size.
    static constexpr size_t kMaxPageBytes = 1024 * 1024;

    explicit ListPageStore(std::filesystem::path folder);

    // The store of the process: Paths::library()/ListPages of its home.
    static ListPageStore& shared();

    // Stores `text` as the page of `key`, replacing the one stored before. False when the page
    // is over kMaxPageBytes or could not be written; the page stored before then stays.
    [[nodiscard]] bool store(const std::string& key, std::string_view text);
    // The page of `key`; nothing when none is stored (or its file is unreadable).
    std::optional<std::string> page(const std::string& key);
    // Removes every stored page (also the older homes' settings entry).
    void removeAll();

    std::filesystem::path fileOf(const std::string& key) const;

private:
    void moveOldPagesLocked();

    std::mutex m_mutex;
    const std::filesystem::path m_folder;
    bool m_oldPagesChecked { false };
};
