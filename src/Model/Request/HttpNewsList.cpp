#include "Model/Request/HttpNewsList.h"

#include "Model/DB/DataBaseOperations.h"
#include "Model/Entity/AskCatsEntity.h"
#include "Model/Entity/AskInfoDetailEntity.h"
#include "Model/Entity/BlockUnit.h"
#include "Model/Entity/EntityJson.h"
#include "Model/Entity/NewsUnit.h"
#include "Model/Request/ApiConfig.h"
#include "Model/Request/ReplyGate.h"
#include "Model/Util/ListPageStore.h"
#include "platform/base/Json.h"
#include "platform/base/Text.h"

#include <algorithm>
#include <bit>
#include <cstddef>
#include <string_view>
#include <utility>
#include <vector>

using base::Json;

namespace {

// The final index of each block when the blocks go one after another into a list of `rows` rows,
// block k at `wanted[k]`, or at the end of the list as it is then when that index is out of range.
// Walking the blocks from the last, block k takes the wanted-th of the slots no later block took:
// the later blocks were inserted around it, so the slots left are the list it went into. Rows fill
// the slots no block took, in order. A tree of free-slot counts finds each slot in log time,
// where inserting into the growing list would move every row after each block.
std::vector<size_t> blockSlots(const std::vector<int64_t>& wanted, size_t rows)
{
    const size_t total = rows + wanted.size();
    // Fenwick tree over slots 1...total; every slot starts free.
    std::vector<size_t> freeSlots(total + 1, 0);
    for (size_t i = 1; i <= total; ++i) {
        freeSlots[i] += 1;
        if (size_t parent = i + (i & (~i + 1)); parent <= total)
            freeSlots[parent] += freeSlots[i];
    }
    std::vector<size_t> slots(wanted.size());
    for (size_t k = wanted.size(); k-- > 0;) {
        const size_t length = rows + k; // the list block k went into
        const bool inRange = wanted[k] >= 0 && static_cast<uint64_t>(wanted[k]) <= length;
        // Find the smallest slot with index + 1 free slots up to and including it.
        size_t remaining = (inRange ? static_cast<size_t>(wanted[k]) : length) + 1;
        size_t slot = 0;
        for (size_t step = std::bit_floor(total); step > 0; step >>= 1) {
            if (slot + step <= total && freeSlots[slot + step] < remaining) {
                slot += step;
                remaining -= freeSlots[slot];
            }
        }
        slots[k] = slot; // the 1-based slot is slot + 1
        for (size_t i = slot + 1; i <= total; i += i & (~i + 1))
            freeSlots[i] -= 1;
    }
    return slots;
}

// A row of a plain list, or a top item of a question list: every row field, the date included.
std::shared_ptr<NewsUnit> plainRow(const nlohmann::json& item)
{
    auto unit = NewsUnit::fromJson(item);
    unit->changeFunc();
    return unit;
}

// A row of a day-grouped list: the fields of a plain row but no date.
std::shared_ptr<NewsUnit> dayRow(const nlohmann::json& item)
{
    auto unit = NewsUnit::fromJson(item);
    unit->ndate.reset();
    unit->changeFunc();
    return unit;
}

// A top item of a plain list ("focus"): the common row fields only.
std::shared_ptr<NewsUnit> focusItem(const nlohmann::json& item)
{
    auto unit = std::make_shared<NewsUnit>();
    unit->funcstr = Json::textOr(item, "funcstr");
    unit->fillTime(item, "ntime");
    unit->title = Json::textOr(item, "title");
    unit->fillAbstract(item, "description");
    unit->thumbImgaeUrl = Json::textOr(item, "thumb");
    unit->func = Json::textOr(item, "func");
    unit->fillPics(item);
    unit->fillCounts(item);
    unit->changeFunc();
    return unit;
}

std::shared_ptr<BlockUnit> headBlock(const nlohmann::json& item)
{
    auto block = std::make_shared<BlockUnit>();
    block->fillBlockFields(item);
    return block;
}

std::shared_ptr<BlockUnit> insertedBlock(const nlohmann::json& item)
{
    auto block = BlockUnit::fromJson(item);
    block->isNav = true;
    return block;
}

// The longest id and name of a question category, in UTF-16 units.
constexpr size_t kMaxCategoryIdLength = 64;
constexpr size_t kMaxCategoryNameLength = 64;

// One record per item of the array that can be listed (`listable`: NewsUnit::isListable for news
// rows and top items, AskInfoDetailEntity::isListable for questions).
template<typename Make>
auto listedRows(const nlohmann::json* array, Make make, bool (*listable)(const nlohmann::json&) = NewsUnit::isListable)
{
    using Record = typename decltype(make(std::declval<const nlohmann::json&>()))::element_type;
    std::vector<std::shared_ptr<Record>> rows;
    if (!array || !array->is_array())
        return rows;
    for (const auto& item : *array) {
        if (listable(item))
            rows.push_back(make(item));
    }
    return rows;
}

// Drops the items of `object[key]` that cannot be listed, so that they are neither shown nor
// stored; true when the array had items and none is left.
bool dropUnlisted(nlohmann::json& object, std::string_view key, bool (*listable)(const nlohmann::json&) = NewsUnit::isListable)
{
    auto found = object.find(std::string(key));
    if (found == object.end() || !found->is_array() || found->empty())
        return false;
    auto kept = nlohmann::json::array();
    for (auto& item : *found) {
        if (listable(item))
            kept.push_back(std::move(item));
    }
    const bool emptied = kept.empty();
    *found = std::move(kept);
    return emptied;
}

// The channel whose question categories a reply carries: the key before its first "_", without
// "topcid" ("topcid12_" gives "12", "userid7_" gives "userid7").
std::string categoryChannel(const std::string& topKey)
{
    return base::Text::replaceAll(base::Text::split(topKey, "_").front(), "topcid", "");
}

}

HttpNewsList::HttpNewsList() = default;
HttpNewsList::~HttpNewsList() = default;

void HttpNewsList::handleResult(const std::string& body)
{
    handleReply(body, Json::parseObject(body));
}

size_t HttpNewsList::replyLimit() const
{
    return ApiConfig::maxListReplyBytes;
}

void HttpNewsList::handleReply(const std::string&, std::optional<nlohmann::json> parsed)
{
    // Clears errorLevel first, so a gate answers only the reply that carried it.
    auto reply = ReplyGate::open(*this, std::move(parsed), errorLevel, errorString);
    if (!reply)
        return;
    // A page whose rows were all unusable is as unreadable as one without rows: it neither shows
    // nor replaces the stored page. A question list has its rows and top items under "data".
    auto part = reply->find(isAsk ? "data" : "variable");
    if (part != reply->end() && part->is_object()) {
        dropUnlisted(*part, isAsk ? "news" : "focus");
        if (dropUnlisted(*part, isAsk ? "data" : "list", isAsk ? AskInfoDetailEntity::isListable : NewsUnit::isListable)) {
            endCode_Err(-1, kRequestFailedText);
            return;
        }
    }
    if (!resolveData(*reply)) {
        endCode_Err(-1, kRequestFailedText);
        return;
    }
    // A question list without questions is shown (the reader may have none), but it does not
    // replace the stored first page: a server that answers with nothing must not wipe it.
    const bool emptyQuestions = isAsk && newsListArray.empty();
    if (needSavedDataInLocal && !emptyQuestions)
        saveLocalList(*reply);
    endCode_Err(0, "");
}

bool HttpNewsList::resolveData(const nlohmann::json& reply)
{
    if (isAsk)
        return resolveQuestions(reply);

    auto* variable = Json::object(reply, "variable");
    // A "list" that is not an array is as unreadable as a missing one.
    auto* list = variable ? Json::array(*variable, "list") : nullptr;
    if (!list)
        return false;
    if (messageTree)
        return resolveTimeline(*list, *variable);
    resolvePlain(*list, *variable);
    return true;
}

bool HttpNewsList::resolveQuestions(const nlohmann::json& reply)
{
    auto* data = Json::object(reply, "data");
    // A question list that is not an array is as unreadable as a missing one, and is read before
    // anything is written.
    auto* questions = data ? Json::array(*data, "data") : nullptr;
    if (!questions)
        return false;

    // Categories replace the stored ones only when some can be chosen, and all at once: a broken
    // or partly written list keeps the stored categories.
    std::vector<std::shared_ptr<AskCatsEntity>> categories;
    if (auto* cats = Json::array(*data, "cats")) {
        for (const auto& item : *cats) {
            // An id may come as a number ("catid": 5); the name is a text.
            const auto id = Json::text(item, "catid");
            if (id && !id->empty() && base::Text::length(*id) <= kMaxCategoryIdLength && id->find('\0') == std::string::npos
                && EntityJson::requiredText(item, "catname", kMaxCategoryNameLength))
                categories.push_back(AskCatsEntity::fromJson(item));
        }
    }
    if (!categories.empty()) {
        auto channel = categoryChannel(topKey);
        auto& database = DataBaseOperations::shareInst();
        (void)database.inTransaction([&](SqlDatabase&) {
            bool written = database.clearAskCatsInfoAction(channel);
            for (const auto& category : categories)
                written = written && database.addNewAskCatsInfoAction_cid(*category, channel);
            return written;
        });
    }

    newsListArray.clear();
    for (auto& question : listedRows(questions, AskInfoDetailEntity::fromJson, AskInfoDetailEntity::isListable))
        newsListArray.emplace_back(std::move(question));

    page = Json::int32(*data, "pages");

    auto* news = Json::array(*data, "news");
    if (news && !news->empty())
        roolArray = listedRows(news, plainRow);
    return true;
}

bool HttpNewsList::resolveTimeline(const nlohmann::json& list, const nlohmann::json& variable)
{
    newsListArray.clear();
    if (page == 1) {
        timeArray.clear();
        timeDic.clear();
    }
    for (auto& unit : listedRows(&list, dayRow)) {
        newsListArray.emplace_back(unit);
        // At most ten units: a short time, or none, groups under what it has (possibly "").
        auto day = base::Text::cut(unit->ntime, 10);
        if (timeInArrayAction(day)) {
            timeDic[day].push_back(std::move(unit));
        } else {
            timeArray.push_back(day);
            timeDic[std::move(day)] = { std::move(unit) };
        }
    }
    newsstyle = style(Json::int32(variable, "style"));
    ctime = Json::int32(variable, "ctime");
    return true;
}

void HttpNewsList::resolvePlain(const nlohmann::json& list, const nlohmann::json& variable)
{
    newsListArray.clear();
    banner = Json::textOr(variable, "banner");
    for (auto& unit : listedRows(&list, plainRow))
        newsListArray.emplace_back(std::move(unit));

    roolArray = listedRows(Json::array(variable, "focus"), focusItem);
    navs = EntityJson::records(Json::array(variable, "navs"), headBlock);
    navs_new = EntityJson::records(Json::array(variable, "navs_new"), insertedBlock);

    // Block k goes to position + k, counted in the list as it grows; out of range, to the end.
    if (!navs_new.empty()) {
        std::vector<int64_t> wanted;
        wanted.reserve(navs_new.size());
        for (size_t k = 0; k < navs_new.size(); ++k)
            wanted.push_back(static_cast<int64_t>(navs_new[k]->position) + static_cast<int64_t>(k));
        auto slots = blockSlots(wanted, newsListArray.size());
        std::vector<Row> merged(newsListArray.size() + navs_new.size());
        std::vector<bool> taken(merged.size(), false);
        for (size_t k = 0; k < navs_new.size(); ++k) {
            merged[slots[k]] = std::shared_ptr<NewsUnit>(navs_new[k]);
            taken[slots[k]] = true;
        }
        size_t slot = 0;
        for (auto& row : newsListArray) {
            while (taken[slot])
                ++slot;
            merged[slot++] = std::move(row);
        }
        newsListArray = std::move(merged);
    }

    newsstyle = style(Json::int32(variable, "style"));
    ctime = Json::int32(variable, "ctime");
}

void HttpNewsList::saveLocalList(const nlohmann::json& reply)
{
    // A page over the store's limit is not kept; the copy stored before it stays.
    (void)ListPageStore::shared().store(topKey, Json::dump(reply));
}

bool HttpNewsList::readLocalList()
{
    // A stored copy is never a gate: a level left by an earlier network reply must not be seen
    // again with the stored rows.
    errorLevel.clear();
    auto stored = ListPageStore::shared().page(topKey);
    if (!stored)
        return false;
    auto reply = Json::parseObject(*stored);
    if (!reply || !resolveData(*reply))
        return false;
    endCode_Err(0, "");
    return true;
}

bool HttpNewsList::timeInArrayAction(const std::string& day) const
{
    return std::find(timeArray.begin(), timeArray.end(), day) != timeArray.end();
}

int32_t HttpNewsList::style(int32_t value)
{
    return value >= 1 && value <= 3 ? value : 0;
}
