#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "platform/base/Value.h"

namespace base {

// The file of a user-defaults store: one JSON object of values in their storage form
// (Value::toJson). It is read member by member through a small buffer, each value parsed alone,
// so that a file of any size is read without holding it whole. A data value under a key given a
// bound is not even decoded by the read: it only finds where the value's text ends (a scan for
// its closing quote) and leaves the text in the file, to be read as far as its bound when it is
// asked for.
class ValuesFile {
private:
    struct Source;

public:
    // Keys whose data value is left in the file, and read no further than its first so many bytes.
    using DataBounds = std::map<std::string, size_t, std::less<>>;

    // A data value left in the file: where the text of its base64 digits lies, between its
    // quotes. The file read stays open while one of its texts is kept, so that the text stays
    // readable after a write replaced the file by name.
    class DataText {
    public:
        // The value's first `bound` bytes (all of them when it is shorter), when the text is sound
        // base64 as far as it is read for them; the text past them is not read. Nothing when it is
        // not sound there, or cannot be read.
        std::optional<Value::Data> read(size_t bound) const;
        // Every byte of the value, handed to `out` a part at a time. False when the text is not
        // sound base64 (some parts may have gone out by then), cannot be read, or `out` answers
        // false.
        bool readWhole(const std::function<bool(std::string_view bytes)>& out) const;
        // The text as the file holds it (a JSON string's content without its quotes), a part at
        // a time; false when it cannot be read whole or `out` answers false.
        bool copyText(const std::function<bool(std::string_view text)>& out) const;
        // The text's length in the file.
        uint64_t size() const { return uint64_t(m_length); }

    private:
        friend class ValuesFile;
        std::shared_ptr<const Source> m_source;
        int64_t m_offset { 0 };
        int64_t m_length { 0 };
    };
    using DataTexts = std::map<std::string, DataText, std::less<>>;

    enum class Outcome {
        Read,
        Missing, // no file, or none that can be opened
        Unreadable, // not one JSON object of values
        Cut, // the file ends inside its object: a write cut short (an empty file too)
    };

    // Reads the file's values into `values` (emptied first; null values are left out; of a key
    // given twice the last counts), each as the whole file parsed at once would give it (a UTF-8
    // byte-order mark before the object is passed over, as that parse does), except a data value
    // under a key of `bounds`: written in any JSON form of {"$data": "<base64>"}, it goes to
    // `texts` instead (emptied first), its text not looked at beyond the closing quote; written
    // any other way that still parses as data, it is kept cut to its bound. `values` and `texts`
    // are empty unless the outcome is Read or Cut; for Cut they hold every value that ends before
    // the file does (a value the end may have cut, a number or word, and the key it is under, not).
    static Outcome read(const std::filesystem::path& file, const DataBounds& bounds, Value::Dictionary& values, DataTexts& texts);
};

}
