#pragma once

#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class NewsCatogoryEntity;

// The reply of the channel synchronisation ("news.php?m=class"): the full list of news channels
// and left-menu entries, which replaces the channel table, and the area the server serves the
// reader.
class CategoryReply {
public:
    // A regional paper has a few dozen channels at most: a reply listing more is not its own.
    static constexpr size_t kMaxChannels = 100;
    // The most menu entries a reply brings in; those after them are dropped.
    static constexpr size_t kMaxEntries = 1000;

    // Reads a reply body; nothing (the reply is unreadable, and changes nothing) when it holds no
    // "variable" object, when its "class_news" lists more than kMaxChannels entries, or when it
    // lists some and none can be listed. An entry that cannot be listed
    // (NewsCatogoryEntity::isListable: no id or name as a text of sane length) is skipped; the
    // others still fill field by field.
    static std::optional<CategoryReply> parse(const std::string& body);

    std::vector<std::shared_ptr<NewsCatogoryEntity>> channels; // position 1
    std::vector<std::shared_ptr<NewsCatogoryEntity>> menus; // position 0
    // The texts of "city" and "county"; nothing when absent or of another kind.
    std::optional<std::string> city;
    std::optional<std::string> county;

    // Replaces the channel table in one transaction, so that an interrupted write leaves the
    // previous channels. A reply without channels ("class_news" absent or empty) keeps the stored
    // ones; its menu entries still replace the stored entries rather than being added a second
    // time. True when this reply's channels are now the table's.
    [[nodiscard]] bool store() const;
};
