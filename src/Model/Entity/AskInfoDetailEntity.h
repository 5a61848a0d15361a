#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

// One question with its answer. A question row shows the long texts shortened until it sets
// isContentOpen or isAnswerOpen.
class AskInfoDetailEntity {
public:
    std::string catid;
    std::string catname;
    std::string username;
    std::string userid;
    std::string question;
    std::string content;
    std::string ask_time;
    // Addresses of the question's pictures.
    std::vector<std::string> imgs;
    // Empty while unanswered.
    std::string answer;
    std::string answer_time;
    std::string answer_username;
    bool isContentOpen { false };
    bool isAnswerOpen { false };

    // Every field but the two open flags, from the keys of the same names; "imgs" keeps the
    // elements that have a text.
    static std::shared_ptr<AskInfoDetailEntity> fromJson(const nlohmann::json& item);

    // The longest question (the row's title) and content a listed question may have, in UTF-16
    // units. The composer allows far shorter ones; the row shortens long texts itself.
    static constexpr size_t kMaxQuestionLength = 512;
    static constexpr size_t kMaxContentLength = 16384;
    // Whether a list item can be shown as a question row: an object whose "question" or "content"
    // is a text within these limits (EntityJson::requiredText). A question has no id of its own:
    // its row opens nothing, so what it shows is all it needs.
    static bool isListable(const nlohmann::json& item);

    bool operator==(const AskInfoDetailEntity&) const = default;
};
