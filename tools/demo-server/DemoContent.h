#pragma once

#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

namespace demo {

// The sample content of the demo server, read once from resources/demo and never changed: the
// start-up switches, channels, articles, list pages, questions, special topics, votes, seeded
// comments and accounts, the printed paper, inbox messages, weather, areas and a few web pages.
// What readers post lives in DemoStore.
//
// Texts may name the server's own address: a text that starts with "pic:" is the address of a
// generated picture ("pic:n1001.jpg"), and "{base}" anywhere in a text stands for the server's
// address; DemoContent::expand fills both in when a reply is sent.
class DemoContent {
public:
    // The JSON files a content folder must hold, without ".json".
    static const std::vector<std::string>& fileNames();

    // Reads every file; false, with `error` naming the file and what is wrong with it, when one
    // is missing or is not a JSON object.
    bool load(const std::filesystem::path& folder, std::string& error);

    // The file's object, e.g. file("check"); an empty object for a name not read.
    const nlohmann::json& file(std::string_view name) const;

    // Articles in the order of articles.json; nullptr for an unknown id.
    const std::vector<nlohmann::json>& articles() const { return m_articles; }
    const nlohmann::json* article(std::string_view id) const;
    // The article after and before `id` in that order, or nullptr at either end.
    const nlohmann::json* neighbour(std::string_view id, int step) const;

    // An entry of a file's top-level object by key ("lists" "1", "topics" "3001"), or nullptr.
    const nlohmann::json* entry(std::string_view fileName, std::string_view key) const;

    // A page of resources/demo/web ("activity.html"); nothing for a name that is not a plain
    // file name there.
    std::optional<std::string> webPage(std::string_view name) const;

    // A copy of `value` with "pic:" and "{base}" filled in for a server at `baseUrl`.
    static nlohmann::json expand(const nlohmann::json& value, std::string_view baseUrl);
    static std::string expandText(const std::string& text, std::string_view baseUrl);

private:
    std::filesystem::path m_folder;
    std::map<std::string, nlohmann::json, std::less<>> m_files;
    std::vector<nlohmann::json> m_articles;
    std::map<std::string, size_t, std::less<>> m_articleIndex;
};

}
