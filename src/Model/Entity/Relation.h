#pragma once

#include <memory>
#include <optional>

#include <nlohmann/json_fwd.hpp>

#include "Model/Entity/NewsUnit.h"
#include "platform/base/Date.h"

// A related-article row under an article.
class Relation : public NewsUnit {
public:
    std::optional<base::Date> inputtime;

    // A related article as the article reply carries it: func from "m", funcstr from "id",
    // title, thumbImgaeUrl from "thumb", inputtime parsed from "inputtime" and ntime as sent,
    // the counts (only JSON strings) and the display switches. ndate and intFunc stay unset.
    static std::shared_ptr<Relation> fromJson(const nlohmann::json& item);

    bool operator==(const Relation&) const = default;
};
