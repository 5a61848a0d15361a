#pragma once

#include <memory>
#include <string>
#include <vector>

class NewsCatogoryEntity;

// The channel subscription editor. For now it holds only the stored subscription: the user's
// ordered list of news channels, kept per list type (0 is the home's) in the user-defaults store
// as a keyed archive under "NewsSubscribeForum" followed by the list type. Nothing is stored
// until the editor saves for the first time; until then the default subscription of the channel
// table applies. After every channel synchronisation the stored list is brought in line with the
// new channel table (filterSubscribed).
//
// The class-level operations need no screen. Main thread only.
class BupViewController {
public:
    static constexpr const char* kSubscribeKeyPrefix = "NewsSubscribeForum";

    // "NewsSubscribeForum" followed by the list type in decimal.
    static std::string subscribeKey(int forumdatatype);

    // The stored list as archived, when it holds at least one channel; otherwise the default
    // subscription: the news channels subscribed by default, by disporder ascending (channels of
    // equal disporder in table order), each marked subscribed. Empty when there is neither.
    // Writes nothing.
    static std::vector<std::shared_ptr<NewsCatogoryEntity>> readSubscribe(int forumdatatype);

    // Stores the list and writes the settings file at once; an empty list stores nothing and
    // keeps what was stored.
    static void saveSubscribeForum_forumdatatype(const std::vector<std::shared_ptr<NewsCatogoryEntity>>& list,
        int forumdatatype);

    // After a synchronisation rewrote the channel table: merges the stored list (adjustData),
    // then records every current news channel id as known.
    static void filterSubscribed(int forumdatatype);

    // Merges a stored list with the channel table: stored channels that still exist stay, in
    // their order and with the server's name; a default channel that was not known at the
    // previous synchronisation is inserted at min(disporder, count - 1) unless the list already
    // holds it. The merged list is saved unless it is empty. False, changing nothing, when no
    // list is stored.
    static bool adjustData(int forumdatatype);

    // Every news channel, in table order, that the subscription (readSubscribe) lacks.
    std::vector<std::shared_ptr<NewsCatogoryEntity>> filterWaitSubscribed(int forumdatatype) const;

private:
    // The list stored under the key, without falling back to the default; empty for none or an
    // unreadable archive.
    static std::vector<std::shared_ptr<NewsCatogoryEntity>> storedSubscribe(int forumdatatype);
};
