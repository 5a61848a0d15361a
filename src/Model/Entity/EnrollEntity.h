#pragma once

#include <memory>
#include <string>

#include <nlohmann/json_fwd.hpp>

#include "Model/Entity/NewsUnit.h"

// One field of an activity's enrolment form.
class EnrollEntity : public NewsUnit {
public:
    // Input kind: "pic", "video", "text", "textarea", "radio", "checkbox".
    std::string type;
    // Label of the field.
    std::string name;
    // A further mark; "utel" marks a telephone number.
    std::string icon;
    // The kind's parameter: choices separated by "/", or the most characters of a "textarea".
    std::string value;

    // type, name, icon and value from "t", "n", "i" and "v"; the topic parser adds the common
    // row fields.
    static std::shared_ptr<EnrollEntity> fromJson(const nlohmann::json& item);

    bool operator==(const EnrollEntity&) const = default;
};
