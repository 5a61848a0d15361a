#include "platform/base/UserDefaults.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <functional>
#include <sstream>
#include <utility>
#include <vector>

#include <fcntl.h>
#include <unistd.h>

#include <nlohmann/json.hpp>

#include "platform/base/AtomicFile.h"
#include "platform/base/BackgroundQueue.h"
#include "platform/base/Json.h"
#include "platform/base/ProcessContext.h"
#include "platform/base/Paths.h"
#include "platform/base/RunLoop.h"
#include "platform/base/Text.h"
#include "platform/base/ValuesFile.h"

namespace base {

namespace {

namespace fs = std::filesystem;

// Keeps a damaged file aside (as the database keeps its own) and says so on stderr, with what
// the store starts with (`outcome`).
void moveAside(const fs::path& file, const std::string& outcome)
{
    std::error_code error;
    const fs::path aside = AtomicFile::moveAside(file, error);
    if (error) {
        std::fprintf(stderr, "ferroval: settings: %s is unreadable and cannot be moved aside (%s); %s\n",
            file.string().c_str(), error.message().c_str(), outcome.c_str());
        return;
    }
    std::fprintf(stderr, "ferroval: settings: moved the unreadable %s aside to %s; %s\n",
        file.filename().string().c_str(), aside.filename().string().c_str(), outcome.c_str());
}

// The second name of the file last known synced.
fs::path syncedCopy(const fs::path& file)
{
    return fs::path(file) += ".synced";
}

bool writeAll(int fd, std::string_view bytes)
{
    while (!bytes.empty()) {
        const ssize_t count = ::write(fd, bytes.data(), bytes.size());
        if (count < 0 && errno == EINTR)
            continue;
        if (count <= 0)
            return false;
        bytes.remove_prefix(size_t(count));
    }
    return true;
}

// A value read aside as its bytes, or as its JSON text when its text is not sound base64.
bool writeValueReadAside(const ValuesFile::DataText& text, int fd)
{
    auto out = [fd](std::string_view bytes) { return writeAll(fd, bytes); };
    if (text.readWhole(out))
        return true;
    if (::ftruncate(fd, 0) != 0 || ::lseek(fd, 0, SEEK_SET) != 0)
        return false;
    return writeAll(fd, R"({"$data":")") && text.copyText(out) && writeAll(fd, R"("})");
}

// The most text of values read aside that the loop's own write copies (a millisecond's work);
// a write that copies more runs on the background queue.
constexpr uint64_t kCopiedOnTheLoop = 1024 * 1024;

// The bounds of boundDataRead, for every store of the program.
struct DataReadBounds {
    std::mutex mutex;
    ValuesFile::DataBounds bounds;
};

DataReadBounds& dataReadBounds()
{
    static DataReadBounds bounds;
    return bounds;
}

}

UserDefaults::UserDefaults(std::filesystem::path file, std::shared_ptr<RunLoop> loop)
    : m_file(std::move(file))
    , m_loop(std::move(loop))
{
    if (readFileLocked())
        (void)write();
}

UserDefaults::~UserDefaults()
{
    {
        std::lock_guard lock(m_syncMutex);
        m_stopSyncing = true;
    }
    m_syncWanted.notify_all();
    if (m_syncer.joinable())
        m_syncer.join();
}

UserDefaults& UserDefaults::standard()
{
    return ProcessContext::current().service<UserDefaults>([] {
        auto& context = ProcessContext::current();
        return std::make_shared<UserDefaults>(Paths::library() / "Preferences" / "defaults.json", context.sharedLoop());
    });
}

bool UserDefaults::readFileLocked()
{
    m_values.clear();
    m_readAside.clear();
    m_dirty = false;
    {
        std::lock_guard lock(m_syncMutex);
        ++m_writtenGeneration; // the file read is not known to be on the disk
    }
    AtomicFile::removeLeftovers(m_file);
    ValuesFile::DataBounds bounds;
    {
        auto& declared = dataReadBounds();
        std::lock_guard lock(declared.mutex);
        bounds = declared.bounds;
    }
    ValuesFile::DataTexts texts;
    const auto outcome = ValuesFile::read(m_file, bounds, m_values, texts);
    if (outcome == ValuesFile::Outcome::Unreadable || outcome == ValuesFile::Outcome::Cut) {
        // A power cut may have left the file named but not written; the copy last synced is
        // whole then. Else a cut file keeps every value that ends before the cut.
        Value::Dictionary synced;
        ValuesFile::DataTexts syncedTexts;
        if (ValuesFile::read(syncedCopy(m_file), bounds, synced, syncedTexts) == ValuesFile::Outcome::Read) {
            m_values = std::move(synced);
            texts = std::move(syncedTexts);
            moveAside(m_file, "read the copy last synced, " + syncedCopy(m_file).filename().string());
        } else {
            const size_t kept = m_values.size() + texts.size();
            moveAside(m_file, kept == 0 ? std::string("starting empty") : "kept the " + std::to_string(kept) + " values before the cut");
        }
        m_dirty = !m_values.empty() || !texts.empty();
    }
    for (auto& [key, text] : texts)
        m_readAside.emplace(key, ReadAside { .text = std::move(text), .bound = bounds.find(key)->second, .serial = ++m_readAsideSerial });
    return m_dirty;
}

void UserDefaults::readAside(std::string_view key)
{
    // A second asker waits for the first one's reading rather than reading again.
    std::lock_guard reading(m_readingAside);
    std::unique_lock lock(m_mutex);
    auto found = m_readAside.find(key);
    if (found == m_readAside.end() || found->second.state != ReadAside::State::InFile)
        return;
    const ReadAside entry = found->second;
    // Read without the store's lock: every other key stays free meanwhile.
    lock.unlock();
    auto bytes = entry.text.read(entry.bound);
    lock.lock();
    found = m_readAside.find(key);
    if (found == m_readAside.end() || found->second.serial != entry.serial)
        return; // set anew, or the file read again, meanwhile
    if (bytes) {
        const bool cut = bytes->size() >= entry.bound;
        m_values.insert_or_assign(std::string(key), std::move(*bytes));
        if (cut)
            found->second.state = ReadAside::State::Cut;
        else
            m_readAside.erase(found); // held whole now
        return;
    }
    found->second.state = ReadAside::State::Unsound;
    lock.unlock();
    (void)keepAside(key, "data");
}

void UserDefaults::boundDataRead(std::string key, size_t bytes)
{
    auto& declared = dataReadBounds();
    std::lock_guard lock(declared.mutex);
    declared.bounds.insert_or_assign(std::move(key), bytes);
}

Value UserDefaults::lookupLocked(std::string_view key) const
{
    std::string name(key);
    if (auto it = m_values.find(name); it != m_values.end())
        return it->second;
    if (auto it = m_registered.find(name); it != m_registered.end())
        return it->second;
    return Value();
}

Value UserDefaults::object(std::string_view key) const
{
    std::unique_lock lock(m_mutex);
    if (auto found = m_readAside.find(key); found != m_readAside.end() && found->second.state == ReadAside::State::InFile) {
        lock.unlock();
        // Reading a value left in the file changes nothing that is stored.
        const_cast<UserDefaults*>(this)->readAside(key);
        lock.lock();
    }
    return lookupLocked(key);
}

std::string UserDefaults::string(std::string_view key) const
{
    auto value = object(key);
    if (auto* text = value.asString())
        return *text;
    if (auto* number = value.asInteger())
        return std::to_string(*number);
    if (auto* number = value.asDouble())
        return Json::numberText(*number);
    if (auto* flag = value.asBool())
        return *flag ? "1" : "0";
    return "";
}

int64_t UserDefaults::integer(std::string_view key) const
{
    auto value = object(key);
    if (auto* number = value.asInteger())
        return *number;
    if (auto* number = value.asDouble())
        return Json::int64Of(nlohmann::json(*number));
    if (auto* text = value.asString())
        return Text::longLongValue(*text);
    if (auto* flag = value.asBool())
        return *flag ? 1 : 0;
    return 0;
}

double UserDefaults::doubleValue(std::string_view key) const
{
    auto value = object(key);
    if (auto* number = value.asDouble())
        return *number;
    if (auto* number = value.asInteger())
        return static_cast<double>(*number);
    if (auto* text = value.asString())
        return Text::doubleValue(*text);
    if (auto* flag = value.asBool())
        return *flag ? 1.0 : 0.0;
    return 0.0;
}

bool UserDefaults::boolValue(std::string_view key) const
{
    auto value = object(key);
    if (auto* flag = value.asBool())
        return *flag;
    if (auto* number = value.asInteger())
        return *number != 0;
    if (auto* number = value.asDouble())
        return *number != 0.0;
    if (auto* text = value.asString())
        return Text::boolValue(*text);
    return false;
}

std::optional<Date> UserDefaults::date(std::string_view key) const
{
    auto value = object(key);
    if (auto* date = value.asDate())
        return *date;
    return std::nullopt;
}

Value::Data UserDefaults::data(std::string_view key) const
{
    auto value = object(key);
    if (auto* data = value.asData())
        return *data;
    return {};
}

std::optional<Value::Data> UserDefaults::dataPrefix(std::string_view key, size_t bytes) const
{
    std::optional<ValuesFile::DataText> inFile;
    uint64_t serial = 0;
    {
        std::lock_guard lock(m_mutex);
        if (auto found = m_readAside.find(key); found != m_readAside.end() && found->second.state == ReadAside::State::InFile) {
            inFile = found->second.text;
            serial = found->second.serial;
            bytes = std::min(bytes, found->second.bound);
        } else {
            // The stored value, else the registered default, as lookupLocked finds it, uncopied.
            const std::string name(key);
            const Value* value = nullptr;
            if (auto stored = m_values.find(name); stored != m_values.end())
                value = &stored->second;
            else if (auto registered = m_registered.find(name); registered != m_registered.end())
                value = &registered->second;
            const auto* data = value ? value->asData() : nullptr;
            if (!data)
                return std::nullopt;
            return Value::Data(data->begin(), data->begin() + std::ptrdiff_t(std::min(bytes, data->size())));
        }
    }
    auto read = inFile->read(bytes);
    if (read && read->size() < bytes) {
        // The whole value, short of its bound: kept as a first read of it would keep it.
        std::lock_guard lock(m_mutex);
        auto& self = const_cast<UserDefaults&>(*this);
        if (auto found = self.m_readAside.find(key); found != self.m_readAside.end() && found->second.serial == serial) {
            self.m_values.insert_or_assign(std::string(key), *read);
            self.m_readAside.erase(found);
        }
    }
    return read;
}

bool UserDefaults::readData(std::string_view key, const std::function<bool(std::string_view bytes)>& out) const
{
    std::optional<ValuesFile::DataText> inFile;
    Value value;
    {
        std::lock_guard lock(m_mutex);
        if (auto found = m_readAside.find(key); found != m_readAside.end())
            inFile = found->second.text;
        else
            value = lookupLocked(key);
    }
    if (inFile)
        return inFile->readWhole(out);
    const auto* data = value.asData();
    return data && out({ reinterpret_cast<const char*>(data->data()), data->size() });
}

Value::Array UserDefaults::array(std::string_view key) const
{
    auto value = object(key);
    if (auto* array = value.asArray())
        return *array;
    return {};
}

Value::Dictionary UserDefaults::dictionary(std::string_view key) const
{
    auto value = object(key);
    if (auto* dictionary = value.asDictionary())
        return *dictionary;
    return {};
}

bool UserDefaults::changeLocked(std::string_view key, Value value)
{
    std::string name(key);
    // A value read aside is replaced, whatever was read of it.
    bool changed = m_readAside.erase(name) > 0;
    auto found = m_values.find(name);
    if (value.isNull()) {
        if (found != m_values.end()) {
            m_values.erase(found);
            changed = true;
        }
    } else if (found == m_values.end()) {
        m_values.emplace(std::move(name), std::move(value));
        changed = true;
    } else if (!(found->second == value)) {
        found->second = std::move(value);
        changed = true;
    }
    if (changed)
        m_dirty = true;
    return changed;
}

void UserDefaults::set(std::string_view key, Value value)
{
    // The file is one object holding every value, one level above them.
    if (!value.nestsAtMost(Json::maxDepth - 1))
        return;
    std::lock_guard lock(m_mutex);
    if (changeLocked(key, std::move(value)))
        scheduleWriteLocked();
}

void UserDefaults::remove(std::string_view key)
{
    std::lock_guard lock(m_mutex);
    if (changeLocked(key, Value()))
        scheduleWriteLocked();
}

bool UserDefaults::keepAside(std::string_view key, std::string_view what, std::string_view outcome)
{
    std::optional<ValuesFile::DataText> inFile;
    std::string bytes;
    fs::path copy;
    {
        std::lock_guard lock(m_mutex);
        copy = fs::path(m_file) += "." + std::string(key);
        if (auto found = m_readAside.find(key); found != m_readAside.end()) {
            // Whole, from the file, however much of it was read.
            inFile = found->second.text;
        } else {
            const Value value = lookupLocked(key);
            if (const auto* data = value.asData())
                bytes.assign(data->begin(), data->end());
            else
                value.appendJson(bytes);
        }
    }
    std::error_code error;
    fs::path aside;
    const bool written = inFile ? AtomicFile::write(copy, [&](int fd) { return writeValueReadAside(*inFile, fd); })
                                   : AtomicFile::write(copy, bytes);
    if (written)
        aside = AtomicFile::moveAside(copy, error);
    if (aside.empty()) {
        std::error_code ignored;
        fs::remove(copy, ignored);
        std::fprintf(stderr, "ferroval: settings: the %.*s under %.*s is unreadable and cannot be kept aside; it stays\n",
            int(what.size()), what.data(), int(key.size()), key.data());
        return false;
    }
    std::fprintf(stderr, "ferroval: settings: moved the unreadable %.*s under %.*s aside to %s; %.*s\n", int(what.size()),
        what.data(), int(key.size()), key.data(), aside.filename().string().c_str(), int(outcome.size()), outcome.data());
    remove(key);
    return true;
}

void UserDefaults::setWithNextWrite(std::string_view key, Value value)
{
    if (!value.nestsAtMost(Json::maxDepth - 1))
        return;
    std::lock_guard lock(m_mutex);
    (void)changeLocked(key, std::move(value));
}

void UserDefaults::scheduleWriteLocked()
{
    if (!m_loop || m_writePosted)
        return;
    m_writePosted = true;
    m_loop->post([weakSelf = weak_from_this()] {
        auto self = weakSelf.lock();
        if (!self)
            return;
        uint64_t copied = 0;
        {
            std::lock_guard lock(self->m_mutex);
            self->m_writePosted = false;
            for (const auto& [key, inFile] : self->m_readAside)
                copied += inFile.text.size();
        }
        // Nobody waits for this write: a failure is said here, and the next change tries again.
        auto write = [self] {
            if (!self->write())
                std::fprintf(stderr, "ferroval: settings: cannot write %s; the changes are kept in memory\n",
                    self->file().filename().string().c_str());
        };
        if (copied <= kCopiedOnTheLoop)
            return write();
        // A write that copies more of the values read aside (tens of megabytes an earlier build let
        // grow, until their owner stores them cut down) runs on the background queue, after the
        // work queued there before it (the owner's, usually), rather than holding the loop.
        auto expected = std::make_shared<ExpectedPost>(self->m_loop->expectPost());
        ProcessContext::current().service<BackgroundQueue>().post([write, expected] {
            write();
            expected->release();
        });
    });
}

void UserDefaults::registerDefaults(Value::Dictionary defaults)
{
    std::lock_guard lock(m_mutex);
    for (auto& [key, value] : defaults)
        m_registered.insert_or_assign(key, std::move(value));
}

bool UserDefaults::synchronize()
{
    return write();
}

bool UserDefaults::write()
{
    // One write at a time, so that two cannot rename out of order; the values' lock is held only
    // while the text is made, so that the file's writing holds no reader or writer of values.
    std::lock_guard writing(m_writing);
    std::unique_lock lock(m_mutex);
    if (!m_dirty && m_lastWriteOk)
        return true;
    // The text goes straight from the values, the same bytes as dumping them as one JSON object;
    // a value read aside goes as its text in the file it was read from, copied at its place.
    const fs::path file = m_file;
    std::string text;
    text.reserve(m_lastWrittenSize);
    std::vector<std::pair<size_t, ValuesFile::DataText>> copied;
    text += '{';
    bool first = true;
    auto value = m_values.begin();
    auto inFile = m_readAside.begin();
    while (value != m_values.end() || inFile != m_readAside.end()) {
        const bool fromFile = inFile != m_readAside.end() && (value == m_values.end() || inFile->first <= value->first);
        if (!std::exchange(first, false))
            text += ',';
        Json::appendString(text, fromFile ? inFile->first : value->first);
        text += ':';
        if (fromFile) {
            text += R"({"$data":")";
            copied.emplace_back(text.size(), inFile->second.text);
            text += R"("})";
            // The part of it that was read stays behind.
            if (value != m_values.end() && value->first == inFile->first)
                ++value;
            ++inFile;
        } else {
            value->second.appendJson(text);
            ++value;
        }
    }
    text += '}';
    m_lastWrittenSize = text.size();
    ++m_writes;
    m_dirty = false;
    lock.unlock();

    uint64_t generation = 0;
    {
        // The file to be replaced keeps a second name when it is on the disk: a power cut before
        // the new one is synced leaves that one whole.
        std::lock_guard syncLock(m_syncMutex);
        if (m_syncedGeneration == m_writtenGeneration) {
            const fs::path linked = fs::path(file).replace_filename("." + file.filename().string() + ".synced");
            ::unlink(linked.c_str());
            if (::link(file.c_str(), linked.c_str()) == 0 && ::rename(linked.c_str(), syncedCopy(file).c_str()) != 0)
                ::unlink(linked.c_str());
        }
        generation = ++m_writtenGeneration;
    }
    int fd = -1;
    if (copied.empty()) {
        fd = AtomicFile::writeUnsynced(file, [&text](int fd) { return writeAll(fd, text); });
    } else {
        fd = AtomicFile::writeUnsynced(file, [&](int fd) {
            auto out = [fd](std::string_view bytes) { return writeAll(fd, bytes); };
            const std::string_view whole(text);
            size_t at = 0;
            for (const auto& [place, dataText] : copied) {
                if (!out(whole.substr(at, place - at)) || !dataText.copyText(out))
                    return false;
                at = place;
            }
            return out(whole.substr(at));
        });
    }
    const bool ok = fd >= 0;
    if (ok)
        syncLater(fd, generation);
    lock.lock();
    m_lastWriteOk = ok;
    if (!ok)
        m_dirty = true;
    return ok;
}

void UserDefaults::syncLater(int fd, uint64_t generation)
{
    {
        std::lock_guard lock(m_syncMutex);
        // A file not synced yet was renamed away by this one: its sync would be of no use.
        if (m_unsyncedFd >= 0)
            ::close(m_unsyncedFd);
        m_unsyncedFd = fd;
        m_unsyncedGeneration = generation;
        if (!m_syncer.joinable())
            m_syncer = std::thread([this] { syncLoop(); });
    }
    m_syncWanted.notify_one();
}

void UserDefaults::syncLoop()
{
    std::unique_lock lock(m_syncMutex);
    while (true) {
        m_syncWanted.wait(lock, [this] { return m_unsyncedFd >= 0 || m_stopSyncing; });
        // The store's end waits for no sync that has not begun: the file is whole for the next
        // start, and the copy last synced stands in for it after a power cut.
        if (m_stopSyncing) {
            if (m_unsyncedFd >= 0)
                ::close(std::exchange(m_unsyncedFd, -1));
            return;
        }
        const int fd = std::exchange(m_unsyncedFd, -1);
        const uint64_t generation = m_unsyncedGeneration;
        lock.unlock();
        const bool synced = ::fsync(fd) == 0;
        const int error = errno;
        ::close(fd);
        AtomicFile::syncFolderOf(m_file);
        if (!synced)
            std::fprintf(stderr, "ferroval: settings: cannot sync %s to the disk (%s)\n", m_file.filename().string().c_str(), std::strerror(error));
        lock.lock();
        if (synced)
            m_syncedGeneration = std::max(m_syncedGeneration, generation);
    }
}

void UserDefaults::reload()
{
    std::unique_lock lock(m_mutex);
    const bool cut = readFileLocked();
    lock.unlock();
    if (cut)
        (void)write();
}

uint64_t UserDefaults::writeCount() const
{
    std::lock_guard lock(m_mutex);
    return m_writes;
}

std::filesystem::path UserDefaults::file() const
{
    std::lock_guard lock(m_mutex);
    return m_file;
}


}
