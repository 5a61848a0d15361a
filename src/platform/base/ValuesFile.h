#pragma once

#include <cstddef>
#include <filesystem>
#include <functional>
#include <map>
#include <string>

#include "platform/base/Value.h"

namespace base {

// The file of a user-defaults store: one JSON object of values in their storage form
// (Value::toJson). It is read member by member through a small buffer, each value parsed alone,
// so that a file of any size is read without holding it whole, and a data value under a bounded
// key is kept only in part.
class ValuesFile {
public:
    // Keys whose data value is kept only as its first so many bytes.
    using DataBounds = std::map<std::string, size_t, std::less<>>;

    enum class Outcome {
        Read,
        Missing, // no file, or none that can be opened
        Unreadable, // not one JSON object of values
    };

    // Reads the file's values into `values` (emptied first; null values are left out; of a key
    // given twice the last counts). A data value ({"$data": "<base64>"}) under a key of
    // `bounds` keeps at most its bound's first bytes: the rest is looked through, so that a
    // damaged file is still found damaged, but not kept. Anything the file holds reads as it
    // would from the whole file parsed at once. `values` is empty unless the outcome is Read.
    static Outcome read(const std::filesystem::path& file, const DataBounds& bounds, Value::Dictionary& values);
};

}
