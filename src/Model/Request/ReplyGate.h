#pragma once

#include <nlohmann/json.hpp>

#include <optional>
#include <string>

class HttpBase;

// The start of the list, article and topic parsers, whose server may answer with an access gate
// in place of the content: {"level": "need_login", "error": "请先登录"}. An empty "level" is no
// gate: the reply is read on as content.
class ReplyGate {
public:
    // Clears `level`, then reads `reply`, the body's JSON object (nullopt when the body is not
    // one, which fails the request: -1, HttpBase::kRequestFailedText). A text "level" is copied
    // to `level` and "error" to `text`; when that level is not empty the request succeeds (code
    // 0) with nothing else read. In both cases the request has reported and nullopt is returned;
    // otherwise the reply, to be read on.
    static std::optional<nlohmann::json> open(HttpBase& request, std::optional<nlohmann::json> reply, std::string& level,
        std::string& text);
};
