#pragma once

#include "Model/Request/HttpBase.h"

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <variant>
#include <vector>

#include <nlohmann/json.hpp>

class AskInfoDetailEntity;
class BlockUnit;
class NewsUnit;

// The request and parser of every news list. One screen owns one object and reuses it for each
// page and reload of its list, so a result field keeps its value until a reply of the kind that
// fills it arrives. Three shapes of reply are read:
//   - plain: "variable" with "list", "focus", "navs", "navs_new", "banner", "style", "ctime";
//   - day mode (`messageTree`): the same "list", its rows also grouped by day over the pages;
//   - question mode (`isAsk`): "data" with "cats", "data", "pages" and "news".
// Rows of "list" and "focus" that cannot be shown and opened (NewsUnit::isListable), and in
// question mode the questions that cannot be shown (AskInfoDetailEntity::isListable) and the
// unusable "news" items, are dropped from the reply before it is read or stored. A question reply
// without questions is shown but not stored. A question reply's categories replace the stored
// ones in one transaction, and only when at least one has an id and a name.
// A reply with a "level" text is a gate: it succeeds with `errorLevel` set and changes nothing
// else. The first page of a list can be kept as the list's offline copy (ListPageStore, a file
// per list; older homes kept them in the settings entry "NewsTableCache") and replayed through
// the same parser; the replay reports to the delegate before it returns.
class HttpNewsList : public HttpBase {
public:
    // The settings entry where older homes kept the offline copies: a dictionary from `topKey`
    // to the stored first-page reply (its compact JSON text, as data). ListPageStore moves them
    // out on first use.
    static constexpr const char* kCacheKey = "NewsTableCache";

    // A row of `newsListArray`: a news row (a BlockUnit for an inserted navigation block) or, in
    // question mode, a question.
    using Row = std::variant<std::shared_ptr<NewsUnit>, std::shared_ptr<AskInfoDetailEntity>>;

    HttpNewsList();
    ~HttpNewsList() override;

    // Set by the caller.
    // Key of the offline copy; in question mode also the source of the category channel id.
    std::string topKey;
    bool isAsk { false };
    bool messageTree { false };
    // The page being loaded (1 is the first); a question-list reply sets it to its "pages".
    int32_t page { 0 };
    // Store a successful reply as the offline copy (callers set it for the first page only).
    bool needSavedDataInLocal { false };

    // Filled by the parser.
    std::vector<Row> newsListArray;
    std::vector<std::shared_ptr<NewsUnit>> roolArray;
    std::vector<std::shared_ptr<BlockUnit>> navs;
    // The navigation blocks that were inserted into newsListArray.
    std::vector<std::shared_ptr<BlockUnit>> navs_new;
    std::string banner;
    // Row layout 1, 2 or 3; 0 for anything else.
    int32_t newsstyle { 0 };
    // Day mode: the days ("yyyy-MM-dd") in order of first appearance, and each day's rows.
    std::vector<std::string> timeArray;
    std::map<std::string, std::vector<std::shared_ptr<NewsUnit>>> timeDic;
    // Empty, or the gate's "level" ("need_login", "no_rights"), with its "error" text.
    std::string errorLevel;
    std::string errorString;
    // Kept for the record's shape; nothing sets or reads it.
    bool istopic { false };

    // Parses a 2xx body and reports it: code -1 with "数据请求失败" for a body that is not a
    // JSON object or lacks the part its mode needs (a question list's "data" array among them),
    // and for a list whose rows were all dropped (nothing is stored or written then); otherwise
    // code 0.
    void handleResult(const std::string& body) override;
    void handleReply(const std::string& body, std::optional<nlohmann::json> reply) override;
    bool readsReplyAside() const override { return true; }
    size_t replyLimit() const override;
    // Fills the result fields from a parsed reply in the mode the caller set; false (with the
    // fields as they were) when the reply lacks the part that mode needs.
    bool resolveData(const nlohmann::json& reply);
    // Stores `reply` as the offline copy under topKey (its file written at once).
    void saveLocalList(const nlohmann::json& reply);
    // Replays the offline copy under topKey. True when one was found and parsed; the delegate's
    // getdataDidFinished has then already run. Otherwise false, and the delegate is not called.
    bool readLocalList();

    // True when timeArray holds `day`.
    bool timeInArrayAction(const std::string& day) const;
    // The value itself from 1 to 3, otherwise 0.
    static int32_t style(int32_t value);

private:
    bool resolveQuestions(const nlohmann::json& reply);
    bool resolveTimeline(const nlohmann::json& list, const nlohmann::json& variable);
    void resolvePlain(const nlohmann::json& list, const nlohmann::json& variable);
};
