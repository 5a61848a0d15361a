/*
 * Keeps list pages as one file per key, guarded by a mutex. Storing and reading both first move
 * pages left in the settings into files, which happens at most once per store object. A file that
 * is damaged, too large or written for another key reads as no page.
 */
#include "Model/Util/ListPageStore.h"

#include "platform/base/AtomicFile.h"
#include "platform/base/Md5.h"
#include "platform/base/Paths.h"
#include "platform/base/ProcessContext.h"
#include "platform/base/UserDefaults.h"

#include <charconv>
#include <fstream>
#include <iterator>
#include <system_error>
#include <utility>

namespace fs = std::filesystem;

namespace {

// A page file: the key's length in decimal and a line break, the key, then the page's text. The
// key is checked on reading, so two keys never share a page.
std::string pageFile(const std::string& key, std::string_view text)
{
    // For the key "news" the file starts with "4", a line break and "news"; the length shows where
    // the text begins, even if the key itself holds line breaks.
    std::string bytes = std::to_string(key.size()) + "\n" + key;
    bytes.append(text);
    return bytes;
}

std::optional<std::string> readPage(const fs::path& file, const std::string& key)
{
    std::error_code error;
    const auto size = fs::file_size(file, error);
    // Checked before reading, so an oversized file is never loaded; the 32 spare bytes leave room
    // for the length and its line break.
    if (error || size > ListPageStore::kMaxPageBytes + key.size() + 32)
        return std::nullopt;
    std::ifstream in(file, std::ios::binary);
    if (!in)
        return std::nullopt;
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const size_t newline = bytes.find('\n');
    size_t length = 0;
    // The number must fill the whole first line, so "4x" is refused, and a file cut off inside the
    // key fails the comparison.
    if (newline == std::string::npos
        || std::from_chars(bytes.data(), bytes.data() + newline, length).ptr != bytes.data() + newline
        || length != key.size() || bytes.compare(newline + 1, length, key) != 0)
        return std::nullopt;
    return bytes.substr(newline + 1 + length);
}

}

ListPageStore::ListPageStore(fs::path folder)
    : m_folder(std::move(folder))
{
    base::AtomicFile::removeLeftoversIn(m_folder);
}

ListPageStore& ListPageStore::shared()
{
    return base::ProcessContext::current().service<ListPageStore>(
        [] { return std::make_shared<ListPageStore>(base::Paths::library() / "ListPages"); });
}

fs::path ListPageStore::fileOf(const std::string& key) const
{
    // Hashing gives a file name of fixed length, whatever characters the key holds.
    return m_folder / (base::Md5::hex(key) + ".page");
}

bool ListPageStore::store(const std::string& key, std::string_view text)
{
    if (text.size() > kMaxPageBytes)
        return false;
    std::lock_guard lock(m_mutex);
    // Moving first lets the new page overwrite an old one of the same key.
    moveOldPagesLocked();
    return base::AtomicFile::write(fileOf(key), pageFile(key, text));
}

std::optional<std::string> ListPageStore::page(const std::string& key)
{
    std::lock_guard lock(m_mutex);
    moveOldPagesLocked();
    return readPage(fileOf(key), key);
}

void ListPageStore::removeAll()
{
    std::lock_guard lock(m_mutex);
    // Nothing is left to move once the settings entry is gone, so later calls skip the check.
    m_oldPagesChecked = true;
    base::UserDefaults::standard().remove(kOldSettingsKey);
    std::error_code error;
    fs::remove_all(m_folder, error);
}

// Callers hold m_mutex, which also guards the flag.
void ListPageStore::moveOldPagesLocked()
{
    if (std::exchange(m_oldPagesChecked, true))
        return;
    auto& defaults = base::UserDefaults::standard();
    const base::Value old = defaults.object(kOldSettingsKey);
    if (old.isNull())
        return;
    bool moved = true;
    if (const auto* pages = old.asDictionary()) {
        for (const auto& [key, value] : *pages) {
            const auto* data = value.asData();
            if (!data || data->size() > kMaxPageBytes)
                continue; // not a page, or one this store would not keep
            std::error_code error;
            if (fs::exists(fileOf(key), error))
                continue; // stored since: newer than the old entry
            std::string_view text(reinterpret_cast<const char*>(data->data()), data->size());
            // The write stands left of &&, so one failure does not stop the remaining pages from
            // being written.
            moved = base::AtomicFile::write(fileOf(key), pageFile(key, text)) && moved;
        }
    }
    // After a failed write the entry stays for a later store object to retry; pages already moved
    // are then skipped because their files exist.
    if (moved)
        defaults.remove(kOldSettingsKey);
}
