#pragma once

#include <cstdint>
#include <string>

// The user's unsent question, kept in the draft table (one per user). Created empty.
class PostbarDraftEntity {
public:
    // Draft id: the save time as "yyyy-MM-dd HH:mm:ss".
    std::string pbDrafid;
    std::string title;
    std::string content;
    // The chosen question category's id and name.
    std::string threadId;
    std::string threadName;
    std::string lati;
    std::string longVal;
    std::string place;
    int32_t canmodifythread { 0 };

    bool operator==(const PostbarDraftEntity&) const = default;
};
