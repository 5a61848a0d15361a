#pragma once

#include <memory>
#include <string>

#include <nlohmann/json_fwd.hpp>

// A picture of a printed-paper article, with its caption and its size.
class PaperContentImageEntity {
public:
    std::string urlString;
    // Caption.
    std::string intro;
    float width { 0 };
    float height { 0 };

    // urlString ("url"), intro ("intro") and the two numbers of "size", written "w,h"; a size
    // without a second number gives height 0.
    static std::shared_ptr<PaperContentImageEntity> fromJson(const nlohmann::json& item);

    bool operator==(const PaperContentImageEntity&) const = default;
};
