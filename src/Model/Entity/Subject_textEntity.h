#pragma once

#include <memory>
#include <string>

#include <nlohmann/json_fwd.hpp>

#include "Model/Entity/NewsUnit.h"

// A text block of a special topic, shown in an HTML label.
class Subject_textEntity : public NewsUnit {
public:
    std::string html;
    // The block height as sent.
    std::string height;

    // "html" and "height"; the topic parser adds the common row fields.
    static std::shared_ptr<Subject_textEntity> fromJson(const nlohmann::json& item);

    bool operator==(const Subject_textEntity&) const = default;
};
