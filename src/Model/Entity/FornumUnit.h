#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "platform/base/Coding.h"
#include "platform/base/Date.h"

// A channel handed to a nested list screen. Archivable; nothing fills it from a reply.
class FornumUnit : public base::Coding {
public:
    int32_t aid { 0 };
    int32_t upid { 0 };
    int32_t disporder { 0 };
    std::string typeName;
    std::string area;
    std::optional<base::Date> date;
    std::string hidden;
    bool subscribed { false };
    int32_t funcstr { 0 };
    std::string icon;
    std::string func;
    std::string updateTime;
    int32_t up { 0 };

    // Thirteen keys, one per field, named as the fields; no date writes no "date".
    void encodeWithCoder(base::KeyedArchiver& coder) const override;
    // The same keys; a missing key leaves its field empty.
    void initWithCoder(const base::KeyedUnarchiver& coder) override;
};
