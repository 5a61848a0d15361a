#pragma once

// Settings that several shell screens change the same way.
class ShellSettings {
public:
    // The cached first page of the post lists.
    static constexpr const char* kListDetailCacheKey = "POSTBARDETAILCACHE";
    // True once the reader chose the city and county in the picker.
    static constexpr const char* kCityChosenByHandKey = "LocationCityChoose";

    // The reader chose the city in the picker: a location fix no longer replaces the city and
    // county of requests (it still names the located city and its weather).
    static bool cityChosenByHand();

    // "PUSHMESSAGE" is "yes".
    static bool pushIsOn();
    // Push on: "PUSHMESSAGE" becomes "yes" and the push service is set up again. Off: "no", and
    // the application stops receiving notifications. The settings are not written out.
    static void setPush(bool on);
    // Drops the cached first pages of the lists (ListPageStore, "NewsTableCache",
    // "POSTBARDETAILCACHE") and writes the settings out.
    static void removeCachedListPages();
    // Empties every cache the reader can clear: the image cache, the question categories, the
    // stored articles and comments, the stored list pages, the printed-paper index and the cached
    // first pages. A statement that fails is logged and the clearing goes on. The database file
    // then gives back the space they took, off the main thread (DataBaseOperations::compactLater).
    static void clearCaches();
};
