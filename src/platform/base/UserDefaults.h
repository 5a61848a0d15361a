#pragma once

#include <cstdint>
#include <filesystem>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/base/Date.h"
#include "platform/base/Value.h"

namespace base {

// The user-defaults store: typed values under string keys, kept in memory and written to one
// JSON file by synchronize(). Every operation may be called from any thread.
//
// Reading a missing or broken file gives an empty store. synchronize() replaces the file
// atomically (temporary file in the same folder, flushed and synced, then renamed over it), so a
// crash at any point leaves either the old file or the new one, never a mix.
class UserDefaults {
public:
    explicit UserDefaults(std::filesystem::path file);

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
    Value::Array array(std::string_view key) const;
    Value::Dictionary dictionary(std::string_view key) const;

    // Setting null removes the key. A value nested deeper than the file's reader accepts is
    // refused and the key keeps its old value: written, it would make the whole file unreadable.
    void set(std::string_view key, Value value);
    void remove(std::string_view key);
    // Values that object() returns for keys that are not set; they are never written to the file.
    void registerDefaults(Value::Dictionary defaults);

    // Writes every stored value to the file. On failure the old file stays as it was, the
    // in-memory values are kept, and the result is false.
    [[nodiscard]] bool synchronize();
    // Reads the file again as a relaunch would, dropping changes not yet synchronized.
    // Registered defaults stay.
    void reload();

    std::filesystem::path file() const;

private:
    void readFileLocked();
    Value lookupLocked(std::string_view key) const;

    mutable std::mutex m_mutex;
    std::filesystem::path m_file;
    Value::Dictionary m_values;
    Value::Dictionary m_registered;
    size_t m_lastWrittenSize { 0 }; // the room the next synchronize reserves for its text
};

}
