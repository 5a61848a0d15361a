#pragma once

#include <condition_variable>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "platform/base/Date.h"
#include "platform/base/Value.h"
#include "platform/base/ValuesFile.h"

namespace base {

class RunLoop;

// The user-defaults store: typed values under string keys, kept in memory and written to one
// JSON file. Every operation may be called from any thread.
//
// Writing. A store given a run loop (the process's store is) writes by itself: the first change
// after a write posts one write task to the loop, which runs after the task that made the change
// and the work queued before it, and writes every change made until then. So a change reaches
// the disk within the loop turn that made it, however many changes that turn makes, and a kill
// after the screen showed it keeps it. Setting a value equal to the stored one changes nothing
// and writes nothing. synchronize() writes at once what is not written yet. A store without a
// loop writes only on synchronize(). While the store holds values read aside (boundDataRead) that
// a write must copy from the file they were read from, more than a megabyte of their text, the
// write task hands the write to the background queue, after the work queued there (the values'
// owner cutting them down, usually), so that copying them holds no loop turn. A write holds the values' lock only while it makes its
// text, never while it writes the file.
//
// Each write replaces the file atomically (temporary file in the same folder, renamed over it),
// so a kill at any point leaves either the old file or the new one, and the new one as soon as
// the write returned. No write waits for the disk: a thread of the store's own then syncs the
// file and its folder (only the file written last, when writes follow each other faster). A power
// cut before that sync may leave the file named but its bytes not on the disk; so the file last
// known synced keeps a second name, "<file>.synced", given as a write replaces it, and a read that
// finds the file damaged or cut reads that one instead.
//
// Reading a missing file gives an empty store. A file that cannot be read as a store (damaged)
// is moved aside to "<file>.corrupt-<yyyyMMdd-HHmmss>" (UTC wall time of the process) with a
// line on stderr, and the store starts empty: the next write does not destroy what it held. A
// file that ends inside its values (a write cut short) is moved aside the same way, and the store
// starts with every value that ends before the cut, written back at once.
// The file is read a piece at a time (ValuesFile), so that reading holds no more than the values
// it keeps. A data value under a key given a bound (boundDataRead) is read aside: the file's read
// only finds its end, and the value is read, no further than its bound, when first asked for.
class UserDefaults : public std::enable_shared_from_this<UserDefaults> {
public:
    // `loop`: where the store posts its own writes; null for a store that writes on synchronize()
    // only.
    explicit UserDefaults(std::filesystem::path file, std::shared_ptr<RunLoop> loop = nullptr);

    // Waits for a sync under way, not for one that has not begun.
    ~UserDefaults();
    UserDefaults(const UserDefaults&) = delete;
    UserDefaults& operator=(const UserDefaults&) = delete;

    // The store of the process: Paths::library()/Preferences/defaults.json of its home.
    static UserDefaults& standard();

    // The stored value, else the registered default, else null.
    Value object(std::string_view key) const;

    // Typed getters with the platform's kind checks.
    // A string as is; a number (or bool, as "1"/"0") as its decimal text; anything else "".
    std::string string(std::string_view key) const;
    // A number truncated toward zero; a string by its leading digits; a bool 0/1; else 0.
    int64_t integer(std::string_view key) const;
    // A number; a string by its leading number; a bool 0/1; else 0.
    double doubleValue(std::string_view key) const;
    // A bool; a number when non-zero; a string as the platform reads it ("YES", "1"); else false.
    bool boolValue(std::string_view key) const;
    // The following give their value only when it is of exactly that kind.
    std::optional<Date> date(std::string_view key) const;
    Value::Data data(std::string_view key) const;
    // The first `bytes` bytes of the data value under `key` (all of it when shorter), without
    // copying the rest: a value read aside (boundDataRead) is read from the file only that far,
    // and no further than its bound, and not kept. Nothing when the key holds no data (or a value
    // read aside whose text is not sound base64 that far).
    std::optional<Value::Data> dataPrefix(std::string_view key, size_t bytes) const;
    // Every byte of the data value under `key`, handed to `out` a part at a time: a value read
    // aside (boundDataRead) goes from the file, whole past its bound, and is never held whole. False
    // when the key holds no data, the text is not sound base64 (some parts may have gone out by
    // then), or `out` answers false.
    bool readData(std::string_view key, const std::function<bool(std::string_view bytes)>& out) const;
    Value::Array array(std::string_view key) const;
    Value::Dictionary dictionary(std::string_view key) const;

    // Setting null removes the key. A value nested deeper than the file's reader accepts is
    // refused and the key keeps its old value: written, it would make the whole file unreadable.
    void set(std::string_view key, Value value);
    void remove(std::string_view key);
    // A value its reader found damaged or of the wrong kind (`what` names it) is kept for a look
    // later, as a damaged file is: its bytes (a value other than data: its JSON text) go to
    // "<file>.<key>.corrupt-<yyyyMMdd-HHmmss>" beside the file, a line on stderr says so and what
    // the reader does now (`outcome`), and the key is removed, so the store goes on without it
    // unless the reader stores what it could read. A value read aside goes whole, streamed from
    // the file it was read from, however much of it was read. When the copy cannot be written,
    // the key stays and the line says that; false then.
    bool keepAside(std::string_view key, std::string_view what, std::string_view outcome = "going on without it");
    // As set(), but asks for no write of its own: the value goes to the file with the next write.
    // For values nothing needs back after a kill (the text a label last showed).
    void setWithNextWrite(std::string_view key, Value value);
    // Values that object() returns for keys that are not set; they are never written to the file.
    void registerDefaults(Value::Dictionary defaults);
    // Every store of the program reads a data value under `key` aside, and at most its first
    // `bytes` bytes: reading the file only finds the end of the value's text (without decoding
    // it), and the value is read when first asked for, by whichever thread asks, while the other
    // keys stay free to read; the text past its first `bytes` bytes is never read. So a value an
    // earlier build let grow without bound neither holds a start nor fills memory. Until the key
    // is set anew, each write copies the value's text whole from the file it was read from, so
    // that no write (nor a kill after one) loses what was not read. A value whose text is not
    // sound base64 where it is read is kept aside (keepAside) when it is asked for. For the owner
    // of a key whose reader uses no more than that (declared before the first store is read,
    // usually as the owner's file is loaded); the later of two calls for one key counts.
    static void boundDataRead(std::string key, size_t bytes);

    // Writes every stored value to the file now, unless the file already holds them all (then it
    // writes nothing and answers how the last write went). On failure the old file stays as it
    // was, the in-memory values are kept (the next change or synchronize tries again), and the
    // result is false.
    [[nodiscard]] bool synchronize();
    // Reads the file again as a relaunch after a kill would, dropping changes not yet written.
    // Registered defaults stay.
    void reload();

    // The number of times the file was written (tests and benchmarks count writes).
    uint64_t writeCount() const;

    std::filesystem::path file() const;

private:
    // A data value read aside (boundDataRead), as long as the key is not set anew.
    struct ReadAside {
        enum class State {
            InFile, // not read yet
            Cut, // read as far as its bound, which it reaches: the rest is only in the file
            Unsound, // not sound base64, and could not be kept aside: only in the file
        };
        ValuesFile::DataText text;
        size_t bound { 0 };
        uint64_t serial { 0 }; // tells this reading of the key from a later one
        State state { State::InFile };
    };

    // True when what was read wants writing back (read from a cut file or the copy last synced).
    bool readFileLocked();
    // Gives the file just written (its descriptor) to the syncing thread, which closes it.
    void syncLater(int fd, uint64_t generation);
    void syncLoop();
    // Reads the value of `key` from the file when it was left there.
    void readAside(std::string_view key);
    Value lookupLocked(std::string_view key) const;
    // Stores the value (null removes); true when that changed what is stored.
    bool changeLocked(std::string_view key, Value value);
    // Posts the write task when the store has a loop and none is posted yet.
    void scheduleWriteLocked();
    // Writes the values to the file unless it holds them all (then answers how the last write went).
    bool write();

    mutable std::mutex m_mutex;
    std::mutex m_readingAside; // one value read aside at a time; taken before m_mutex
    std::mutex m_writing; // one write at a time; taken before m_mutex
    std::filesystem::path m_file;
    Value::Dictionary m_values;
    std::map<std::string, ReadAside, std::less<>> m_readAside;
    uint64_t m_readAsideSerial { 0 };
    Value::Dictionary m_registered;
    size_t m_lastWrittenSize { 0 }; // the room the next write reserves for its text
    std::shared_ptr<RunLoop> m_loop;
    bool m_dirty { false }; // values changed since the file was last written
    bool m_writePosted { false };
    bool m_lastWriteOk { true };
    uint64_t m_writes { 0 };

    std::mutex m_syncMutex; // taken after any other
    std::condition_variable m_syncWanted;
    int m_unsyncedFd { -1 }; // the file last written, until its sync begins
    uint64_t m_unsyncedGeneration { 0 };
    // The file named m_file is on the disk when the generations are equal (the file read is not
    // known to be).
    uint64_t m_writtenGeneration { 1 };
    uint64_t m_syncedGeneration { 0 };
    bool m_stopSyncing { false };
    std::thread m_syncer;
};

}
