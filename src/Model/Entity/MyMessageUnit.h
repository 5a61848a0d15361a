#pragma once

#include "Model/Entity/MyCollectUnit.h"
#include "Model/Util/TextBounds.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

// One inbox message: a push message or an item of the server's message list. Every message of
// every user of the device lives in one list in the settings under "MY_MESSAGE" (a keyed archive
// of class "MyMessageUnit" records, newest first); the key is absent while the list is empty.
//
// A message belongs to user id u when its `func` is empty (a broadcast, also shown when nobody
// is logged in) and u has not cleared it, or when it is addressed to u (its `userid` equals u).
// Nobody logged in is user id 0. A broadcast stays stored once a reader cleared it: it carries
// the ids of the readers who did, so the others still see it and a fetch does not add it again.
//
// The stored list is bounded, so that the settings file, which every start reads, stays small:
// a message's text is kept as far as a row shows it, a message still larger than
// kMaxMessageBytes is left out, and the newest messages are kept, at most kMaxStored of them in
// at most kMaxStoredBytes. Every write applies the bounds, and so does the first read of a list
// stored beyond them (by an earlier build), which writes the trimmed list back; such a read
// parses no further than the messages it keeps (and at most kMaxReadBytes of the archive). The
// settings read the list aside (UserDefaults::boundDataRead): a start does not decode it.
//
// All class-level operations read the whole list, change their own copy and write it back; those
// that change it do so in one step under a lock, so changes made from two threads are all kept.
class MyMessageUnit : public MyCollectUnit {
public:
    static constexpr const char* kStoreKey = "MY_MESSAGE";
    // The newest messages kept: a screenful of weeks of news; older ones go as new ones come.
    static constexpr size_t kMaxStored = 200;
    // A message's text as stored: the characters a row shows (TextBounds::kMessageCharacters),
    // then "…".
    static constexpr size_t kContentCharacters = TextBounds::kMessageCharacters;
    // The most one message takes in the archive once its text is cut: room for an address of a
    // few thousand characters. A larger one (an id or address nothing can use) is not stored.
    static constexpr size_t kMaxMessageBytes = 8 * 1024;
    // The most the whole archive takes: kMaxStored messages of a few hundred characters each.
    static constexpr size_t kMaxStoredBytes = 256 * 1024;
    // The most of a stored archive a read looks through for the messages it keeps. Reading the
    // settings file keeps no more of it (UserDefaults::boundDataRead), so that a start on an
    // archive of any size neither parses nor holds the rest.
    static constexpr size_t kMaxReadBytes = 16 * 1024 * 1024;

    MyMessageUnit();

    std::string content; // the push alert text, or the list item's "title"
    std::string url; // the address of a "web" message
    std::string mtype; // "web", "zt", "msg", or anything else for an article
    bool isOpenMessage = false; // about to be opened by the push handling
    bool isRead = false;
    int32_t mid = 0; // the server's message number
    int32_t userid = 0; // addressee of a "notice"; 0 for everybody
    std::vector<int32_t> clearedBy; // the readers who cleared this broadcast from their inbox

    // The favourite's 22 keys, then "content", "mtype", "isOpenMessage", "url", "isRead", "mid"
    // and "userid"; "clearedBy" (the ids joined by commas) only when a reader cleared it.
    void encodeWithCoder(base::KeyedArchiver& coder) const override;
    void initWithCoder(const base::KeyedUnarchiver& coder) override;

    // Whether the message belongs to that user id (see above).
    bool belongsToUser(int32_t uid) const;

    // A fresh copy of the stored list, safe to change; empty when nothing is stored. A stored
    // value that is no list of messages (damaged, or of another kind) is kept aside
    // (UserDefaults::keepAside) and reads as empty; a list some of whose entries are no messages
    // is kept aside as well, and its messages are stored again without them.
    static std::vector<std::shared_ptr<MyMessageUnit>> getAllMessage();
    // Trims a list stored beyond kMaxStoredBytes (by an earlier build) and writes it back, so
    // that later starts read a small settings file, on the background queue: the caller goes on
    // at once. Until the trimmed list is stored, the list's other operations wait for it, or
    // trim it themselves when they come first.
    static void trimStoredList();
    // Stores a non-empty list within the bounds above, or removes the key for an empty one, and
    // writes the settings file at once. Always answers true.
    static bool reSetMessageArray(const std::vector<std::shared_ptr<MyMessageUnit>>& list);
    // Reads the list, lets `change` alter it and stores it as reSetMessageArray does, in one step
    // that no other write of the list interleaves with. `change` must not use the list's other
    // operations.
    static void changeMessageArray(const std::function<void(std::vector<std::shared_ptr<MyMessageUnit>>&)>& change);
    // The stored messages that belong to the user id, in stored order.
    static std::vector<std::shared_ptr<MyMessageUnit>> filterUserMsg(int32_t uid);
    // Whether the inbox already holds `message`: a stored message of the same kind with the same
    // id (web messages: the same address, when both have one) for the same reader, or for
    // anybody when either is a broadcast. A message without id (and a web message without id
    // or address) is never taken as known.
    static bool isExistsInMessage(const MyMessageUnit& message);
    // The same against a list already read.
    static bool isExistsIn(const MyMessageUnit& message, const std::vector<std::shared_ptr<MyMessageUnit>>& stored);
    // Stores the given message, usually just marked read, in place of every stored entry of it:
    // entries with the same text, id and addressee. A different message that only shares the
    // text is left alone. The list is saved also when nothing matched.
    static void setReadStatus(const MyMessageUnit& message);
    // Marks read every stored message of the logged-in user, then saves the list.
    static void setMessageReadStatusAction();
    // Removes the newest stored entry of the given message (same id, text and addressee), then
    // saves the list, also when nothing matched.
    static void deleteMsg(const MyMessageUnit& message);
    // Empties the user id's inbox: removes the messages addressed to it, marks the broadcasts
    // it still sees as cleared by it and keeps everything other readers see; then saves the list.
    static void clearUserMsg(int32_t uid);
    // The unread messages of the logged-in user: how many, and whether there is any.
    static int32_t getNotReadMessageNum();
    static bool msgUnreadExisted();

    // The text as stored: `content` within kContentCharacters.
    static std::string storedContent(std::string_view content);

    // Registers the class with the keyed archive; safe to call any number of times.
    static void registerArchiveClass();
};
