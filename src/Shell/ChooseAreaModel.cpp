/*
 * Holds the two lists of an area picker, cities on the left and counties on the right, and the
 * choice made in them. Lists arrive in two steps: readCached and storeReply work from their
 * arguments and the database and return values, which installCached and installReply then move
 * into the model. `showLeftIndex` is the marked city's row, and the counties shown are those filed
 * in `rightDic` under that city's id. Until `findArea` is set, installing cities also looks for
 * the row of `chooseCity`. Taps change the choice and tell the caller what to do next.
 */
#include "Shell/ChooseAreaModel.h"

#include "Model/DB/DataBaseOperations.h"
#include "Model/Entity/AreaInfoEntity.h"
#include "Shell/LeftDrawerViewController.h"
#include "platform/base/Json.h"
#include "platform/base/Text.h"

#include <algorithm>
#include <iterator>
#include <utility>

ChooseAreaModel::ChooseAreaModel(bool person, std::string city, std::string county)
    : choosePersonArea(person)
    , chooseCity(std::move(city))
    , chooseCounty(std::move(county))
{
}

ChooseAreaModel::Cached ChooseAreaModel::readCached(const std::string& upid, int64_t areaType, const std::string& city, bool searching)
{
    auto& database = DataBaseOperations::shareInst();
    Cached cached { upid, areaType, database.getAreaInfoAction(upid), {}, {} };
    // Counties are needed ahead just for a city list whose marked row is still being searched;
    // otherwise the list is returned alone, with `markedCity` empty.
    if (areaType == 1 || !searching || cached.areas.empty())
        return cached;
    // The city searchCurrentCity will mark among these: the first named, or the first.
    auto named = std::find_if(cached.areas.begin(), cached.areas.end(), [&](const auto& area) { return area->name == city; });
    cached.markedCity = (named == cached.areas.end() ? cached.areas.front() : *named)->aid;
    cached.counties = database.getAreaInfoAction(cached.markedCity);
    return cached;
}

bool ChooseAreaModel::installCached(Cached cached)
{
    // False tells the caller that nothing was stored for this parent and the model is unchanged.
    if (cached.areas.empty())
        return false;
    if (cached.areaType == 1) {
        rightDic[cached.upid] = std::move(cached.areas);
        return true;
    }
    leftArray.insert(leftArray.end(), cached.areas.begin(), cached.areas.end());
    if (!findArea) {
        searchCurrentCity();
        const auto* city = markedCity();
        // The counties were read for the city readCached expected to be marked. If the model
        // marked another one, they are left out rather than filed under the wrong city.
        if (city && city->aid == cached.markedCity && !cached.counties.empty())
            rightDic[city->aid] = std::move(cached.counties);
    }
    return true;
}

void ChooseAreaModel::searchCurrentCity()
{
    for (size_t row = 0; row < leftArray.size(); ++row) {
        if (leftArray[row]->name == chooseCity) {
            showLeftIndex = static_cast<int64_t>(row);
            break;
        }
    }
    // A negative index means no row was found or marked before, so the first row is taken and
    // `showChooseArea` is left as it was. This matters in countyRow, which marks a county just
    // when that flag is set.
    if (showLeftIndex < 0)
        showLeftIndex = 0;
    else
        showChooseArea = true;
}

ChooseAreaModel::ReplyLists ChooseAreaModel::storeReply(const std::string& body, const std::string& upid, int64_t areaType)
{
    auto reply = base::Json::parseObject(body);
    // A body that is not a JSON object, or whose status is not "success", is Ignored; a successful
    // one with a missing or empty "data" is Empty. Neither touches the database.
    if (!reply || base::Json::textOr(*reply, "status") != "success")
        return { Reply::Ignored, {} };
    const auto* data = base::Json::array(*reply, "data");
    if (!data || data->empty())
        return { Reply::Empty, {} };

    // The whole reply is read first and stored in one transaction: a long list costs one commit,
    // and a store that fails (or a kill) midway leaves the areas stored before.
    auto areasOf = [](const nlohmann::json& list, const std::string& parent) {
        Areas areas;
        for (const auto& item : list) {
            // The limit counts accepted areas, so items skipped as malformed or too long do not
            // use it up.
            if (areas.size() == AreaInfoEntity::kMaxPerList)
                break;
            if (!item.is_object())
                continue;
            auto area = AreaInfoEntity::fromJson(item, parent);
            if (isStorable(*area))
                areas.push_back(std::move(area));
        }
        return areas;
    };

    ReplyLists read;
    if (areaType == 1) {
        read.outcome = Reply::Counties;
        read.lists.emplace_back(upid, areasOf(*data, upid));
    } else {
        read.outcome = Reply::Cities;
        // The city list must be the first entry, since installReply reads cities from the front
        // and treats the entries after it as counties.
        read.lists.emplace_back(upid, Areas {});
        auto& cities = read.lists.front().second;
        // County lists are gathered apart because `cities` refers into `read.lists`: appending
        // there during the loop could move the entries and leave the reference dangling.
        std::vector<std::pair<std::string, Areas>> counties;
        for (const auto& item : *data) {
            if (cities.size() == AreaInfoEntity::kMaxPerList)
                break;
            if (!item.is_object())
                continue;
            auto city = AreaInfoEntity::fromJson(item, kProvinceId);
            if (!isStorable(*city))
                continue;
            // Reads the city's id before the city is moved into the list below. A city without
            // counties in the reply gets no entry, so installReply leaves any counties already
            // filed for it in place.
            if (const auto* list = base::Json::array(item, "county"); list && !list->empty())
                counties.emplace_back(city->aid, areasOf(*list, city->aid));
            cities.push_back(std::move(city));
        }
        std::move(counties.begin(), counties.end(), std::back_inserter(read.lists));
    }
    // The reply is shown even when it could not be stored (the failure is logged).
    (void)DataBaseOperations::shareInst().replaceAreaInfoAction(read.lists);
    return read;
}

ChooseAreaModel::Reply ChooseAreaModel::installReply(ReplyLists reply)
{
    // An unusable reply leaves the lists and `findArea` as they are. The other two outcomes come
    // with at least one list, which the access to the front relies on.
    if (reply.outcome == Reply::Ignored || reply.outcome == Reply::Empty)
        return reply.outcome;
    auto& [parent, list] = reply.lists.front();
    if (reply.outcome == Reply::Counties) {
        rightDic[parent] = std::move(list);
    } else {
        leftArray.clear();
        for (auto& city : list) {
            // The size before appending is the row this city will get: a match on the third city
            // gives 2.
            if (!findArea && city->name == chooseCity)
                showLeftIndex = static_cast<int64_t>(leftArray.size()); // the last match wins
            leftArray.push_back(std::move(city));
        }
        for (auto counties = reply.lists.begin() + 1; counties != reply.lists.end(); ++counties)
            rightDic[counties->first] = std::move(counties->second);
        if (!findArea) {
            if (showLeftIndex < 0)
                showLeftIndex = 0;
            else
                showChooseArea = true;
        }
    }
    // From here on, installing a list no longer moves the mark, so a later reply does not override
    // a row the user tapped.
    findArea = true;
    return reply.outcome;
}

bool ChooseAreaModel::isStorable(const AreaInfoEntity& area)
{
    // The id is limited by its bytes, the name by its text length.
    return area.aid.size() <= kMaxAreaIdBytes && base::Text::length(area.name) <= kMaxAreaNameLength;
}

bool ChooseAreaModel::failedWithoutCities()
{
    // True means a city load failed with no cities to show. In the other cases the existing lists
    // stay, and the search for the chosen city is closed.
    if (getAreaType == 0 && leftArray.empty())
        return true;
    findArea = true;
    return false;
}

const AreaInfoEntity* ChooseAreaModel::markedCity() const
{
    // The index can be negative before a search, or past the end after a shorter list replaced the
    // old one. The pointer returned belongs to `leftArray`, so do not keep it across an install.
    if (showLeftIndex < 0 || static_cast<size_t>(showLeftIndex) >= leftArray.size())
        return nullptr;
    return leftArray[static_cast<size_t>(showLeftIndex)].get();
}

const ChooseAreaModel::Areas& ChooseAreaModel::counties() const
{
    // A shared empty list lets the method return a reference even when there is no marked city or
    // nothing is filed for it.
    static const Areas none;
    const auto* city = markedCity();
    if (!city)
        return none;
    auto found = rightDic.find(city->aid);
    return found == rightDic.end() ? none : found->second;
}

ChooseAreaModel::Tap ChooseAreaModel::tapCity(size_t row)
{
    // Tapping the marked row again changes nothing, so the chosen county survives it.
    if (row >= leftArray.size() || static_cast<int64_t>(row) == showLeftIndex)
        return Tap::Nothing;
    const auto& city = *leftArray[row];
    if (!choosePersonArea && city.is_open == 0)
        return Tap::Nothing;
    // Set before counties() is asked below, which then looks up the new city and not the one left
    // behind.
    showLeftIndex = static_cast<int64_t>(row);
    chooseCity = city.name;
    // The county chosen belonged to the city left behind.
    chooseCounty.clear();
    chooseCid.clear();
    if (choosePersonArea && base::Text::intValue(city.aid) == kCityWithoutCounties)
        return Tap::Return;
    showChooseArea = true;
    // `upid` and `getAreaType` describe the county request the caller makes on LoadCounties. An
    // empty list filed earlier also leads to LoadCounties.
    upid = city.aid;
    getAreaType = 1;
    return counties().empty() ? Tap::LoadCounties : Tap::ShowCounties;
}

ChooseAreaModel::Tap ChooseAreaModel::tapCounty(size_t row)
{
    const auto& list = counties();
    // With no marked city the list is empty, so any row is refused here.
    if (row >= list.size())
        return Tap::Nothing;
    const auto& county = *list[row];
    if (!choosePersonArea && county.is_open == 0)
        return Tap::Nothing;
    chooseCounty = county.name;
    chooseCid = county.aid;
    return choosePersonArea ? Tap::Return : Tap::Chosen;
}

ChooseAreaModel::Row ChooseAreaModel::cityRow(size_t row, const std::string& localCity) const
{
    const auto& city = *leftArray.at(row);
    Row look { city.name };
    // For a person's area the mark follows the chosen name, and closed cities are not greyed,
    // matching tapCity, which accepts them in this mode.
    if (choosePersonArea) {
        look.marked = city.name == chooseCity;
        return look;
    }
    look.marked = static_cast<int64_t>(row) == showLeftIndex;
    // The marked row keeps its marked look even when the city is closed.
    look.grey = !look.marked && city.is_open == 0;
    look.located = !localCity.empty() && (localCity == city.name || localCity == LeftDrawerViewController::shortCityName(city.name));
    return look;
}

ChooseAreaModel::Row ChooseAreaModel::countyRow(size_t row) const
{
    // Throws std::out_of_range for a row past the end, as cityRow does, so rows must come from the
    // current lists.
    const auto& county = *counties().at(row);
    Row look { county.name };
    if (choosePersonArea) {
        look.marked = county.name == chooseCounty;
        return look;
    }
    // Unlike in cityRow, a closed county can be both grey and marked.
    look.grey = county.is_open == 0;
    look.marked = showChooseArea && county.name == chooseCounty;
    return look;
}
