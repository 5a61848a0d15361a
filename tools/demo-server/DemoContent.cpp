/*
 * Reads a fixed set of JSON files into memory and answers lookups by file, key and article id from
 * there. Loading fills the tables that the lookups read; articles are also copied into an ordered
 * list with an index by id, which serves both single articles and their neighbours. Web pages, by
 * contrast, are opened on disk at each call. Placeholder addresses stay in the stored content and
 * are replaced only in copies.
 */
#include "demo-server/DemoContent.h"

#include "platform/base/Json.h"
#include "platform/base/Text.h"

#include <fstream>
#include <sstream>

namespace demo {

const std::vector<std::string>& DemoContent::fileNames()
{
    static const std::vector<std::string> names {
        "check", "channels", "articles", "lists", "questions", "topics", "votes", "comments",
        "users", "paper", "messages", "weather", "areas",
    };
    return names;
}

bool DemoContent::load(const std::filesystem::path& folder, std::string& error)
{
    m_folder = folder;
    // Clearing first lets a repeated load replace the old content. A failure stops at the first
    // bad file: files read before it stay available, but no article is indexed yet.
    m_files.clear();
    m_articles.clear();
    m_articleIndex.clear();
    for (const auto& name : fileNames()) {
        auto path = folder / (name + ".json");
        std::ifstream in(path, std::ios::binary);
        if (!in) {
            error = "cannot read " + path.string();
            return false;
        }
        std::stringstream bytes;
        bytes << in.rdbuf();
        auto object = base::Json::parseObject(bytes.str());
        if (!object) {
            error = path.string() + " is not a JSON object";
            return false;
        }
        m_files.emplace(name, std::move(*object));
    }

    if (auto* list = base::Json::array(file("articles"), "articles")) {
        for (const auto& article : *list) {
            auto id = base::Json::text(article, "id");
            if (!article.is_object() || !id)
                continue;
            // The size before the push is the position the article is about to take. With a
            // repeated id, emplace keeps the first position, while the later article still sits in
            // the list and can turn up as a neighbour.
            m_articleIndex.emplace(*id, m_articles.size());
            m_articles.push_back(article);
        }
    }
    return true;
}

const nlohmann::json& DemoContent::file(std::string_view name) const
{
    // Static so that the reference returned for an unknown name stays valid after the call.
    static const nlohmann::json empty = nlohmann::json::object();
    auto found = m_files.find(name);
    return found == m_files.end() ? empty : found->second;
}

const nlohmann::json* DemoContent::article(std::string_view id) const
{
    auto found = m_articleIndex.find(id);
    // Points into m_articles, so the pointer holds only until the next load.
    return found == m_articleIndex.end() ? nullptr : &m_articles[found->second];
}

const nlohmann::json* DemoContent::neighbour(std::string_view id, int step) const
{
    auto found = m_articleIndex.find(id);
    if (found == m_articleIndex.end())
        return nullptr;
    // Signed arithmetic lets a step of -1 from index 0 give -1, which the range check catches,
    // instead of wrapping round to a huge index.
    auto index = static_cast<long>(found->second) + step;
    if (index < 0 || index >= static_cast<long>(m_articles.size()))
        return nullptr;
    return &m_articles[static_cast<size_t>(index)];
}

const nlohmann::json* DemoContent::entry(std::string_view fileName, std::string_view key) const
{
    auto* value = base::Json::member(file(fileName), key);
    return value && value->is_object() ? value : nullptr;
}

std::optional<std::string> DemoContent::webPage(std::string_view name) const
{
    if (name.empty() || name.find('/') != std::string_view::npos || name.find("..") != std::string_view::npos)
        return std::nullopt;
    std::ifstream in(m_folder / "web" / std::string(name), std::ios::binary);
    if (!in)
        return std::nullopt;
    std::stringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

std::string DemoContent::expandText(const std::string& text, std::string_view baseUrl)
{
    std::string result = text;
    // Rewritten to the "{base}" form first, so the next step completes it: "pic:a.jpg" becomes
    // "{base}/pictures/a.jpg", then the server's address followed by "/pictures/a.jpg".
    if (base::Text::hasPrefix(result, "pic:"))
        result = "{base}/pictures/" + result.substr(4);
    if (result.find("{base}") != std::string::npos)
        result = base::Text::replaceAll(result, "{base}", baseUrl);
    return result;
}

nlohmann::json DemoContent::expand(const nlohmann::json& value, std::string_view baseUrl)
{
    if (value.is_string())
        return expandText(value.get<std::string>(), baseUrl);
    if (value.is_array()) {
        auto result = nlohmann::json::array();
        for (const auto& element : value)
            result.push_back(expand(element, baseUrl));
        return result;
    }
    // Only values are expanded; keys are copied as they are.
    if (value.is_object()) {
        auto result = nlohmann::json::object();
        for (const auto& [key, element] : value.items())
            result[key] = expand(element, baseUrl);
        return result;
    }
    return value;
}

}
