#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

class AreaInfoEntity;

// What the city and county picker knows and decides, apart from its views: the cities, the
// counties seen so far, the marked city and the choice, how a reply or a cached list changes
// them, what a tap does and how each row looks. The picker's area table (the local cache) is
// read and written here, by static functions that run on any thread (the background queue); what
// they return is installed into the picker on the main thread, where everything else runs.
class ChooseAreaModel {
public:
    using Areas = std::vector<std::shared_ptr<AreaInfoEntity>>;
    // The province: the parent of the cities.
    static constexpr const char* kProvinceId = "17";
    // A city that has no counties to choose from, in profile mode.
    static constexpr int kCityWithoutCounties = 999;
    // Bounds of an area taken from a reply: a name of at most 64 UTF-16 units (real names are a
    // few characters) and an id of at most 64 bytes. An area beyond them is skipped: neither
    // stored, shown nor chosen, so it can never become the selected city.
    static constexpr size_t kMaxAreaNameLength = 64;
    static constexpr size_t kMaxAreaIdBytes = 64;
    static bool isStorable(const AreaInfoEntity& area);

    // The choice a mode starts with.
    ChooseAreaModel(bool choosePersonArea, std::string city, std::string county);

    // --- Lists ---
    // A level's lists are those of one parent: `areaType` 0 is the cities of the province (`upid`
    // kProvinceId), 1 the counties of the city `upid`.

    // The cached areas of a level (step of the local load).
    struct Cached {
        std::string upid;
        int64_t areaType = 0;
        Areas areas;
        // Cities, while the first search is not over: the city it marks and its cached counties.
        std::string markedCity;
        Areas counties;
    };
    // Any thread. `city` is the current city, `searching` whether the first search is not over.
    static Cached readCached(const std::string& upid, int64_t areaType, const std::string& city, bool searching);
    // Counties go into rightDic; cities are appended, and while the first search is not over the
    // current city is searched for and its cached counties taken. False when nothing is cached.
    bool installCached(Cached cached);
    // Marks the first city named as the current one, or the first city; over when it was found.
    void searchCurrentCity();

    enum class Reply {
        Ignored, // not a JSON object, or "status" is not "success"
        Empty, // good, without areas
        Counties, // the counties of `upid` were replaced
        Cities, // the cities (and the counties some of them carry) were replaced
    };
    struct ReplyLists {
        Reply outcome = Reply::Ignored;
        // As stored: the list of `upid` (its cities or its counties) first, then the counties the
        // cities carry, each under its city.
        std::vector<std::pair<std::string, Areas>> lists;
    };
    // Any thread. Reads a reply to the request for `upid` at level `areaType`; a good, non-empty
    // one replaces the cached areas, all of them in one transaction (the areas stored before stay
    // when it fails).
    static ReplyLists storeReply(const std::string& body, const std::string& upid, int64_t areaType);
    // Puts a reply's lists into the picker (counties under the city they were asked for) and,
    // unless it was ignored or empty, ends the first search. The outcome is returned.
    Reply installReply(ReplyLists reply);
    // A failed request ends the first search unless it left the city level without any city.
    // True when it did (the connection-failure view is due).
    bool failedWithoutCities();

    // --- Taps ---
    enum class Tap {
        Nothing, // the marked row, or an area not served (home mode)
        Chosen, // the choice changed; the lists redraw
        ShowCounties, // another city was marked and its counties are known
        LoadCounties, // another city was marked; its counties must be loaded (`upid` is it)
        Return, // profile mode: the choice goes back to the opener, and the picker closes
    };
    Tap tapCity(size_t row);
    Tap tapCounty(size_t row);

    // --- Rows ---
    struct Row {
        std::string name;
        bool marked = false;
        bool grey = false;
        bool located = false; // the located city's mark (cities, home mode)
        bool operator==(const Row&) const = default;
    };
    // The counties of the marked city; empty while none is known.
    const Areas& counties() const;
    Row cityRow(size_t row, const std::string& localCity) const;
    Row countyRow(size_t row) const;

    bool choosePersonArea;
    Areas leftArray;
    std::map<std::string, Areas> rightDic;
    int64_t showLeftIndex = -1;
    std::string upid = kProvinceId;
    int64_t getAreaType = 0;
    bool findArea = false;
    bool showChooseArea = false;
    std::string chooseCity;
    std::string chooseCounty;
    std::string chooseCid;

private:
    const AreaInfoEntity* markedCity() const;
};
