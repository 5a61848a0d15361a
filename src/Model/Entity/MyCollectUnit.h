#pragma once

#include "platform/base/Coding.h"
#include "platform/base/Date.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

// One favourite: a saved article, printed-paper article or web page. The whole list lives in
// the settings under "MY_COLLECT" as one keyed archive (class name "MyCollectUnit"), newest
// first. Two favourites are the same when their `collectUrl` texts are equal; the store does not
// prevent duplicates and every lookup takes the first match.
class MyCollectUnit : public base::Coding {
public:
    static constexpr const char* kStoreKey = "MY_COLLECT";

    MyCollectUnit();

    std::string collectUrl; // identity: the article's detail request address, or the page address
    std::string shareUrl;
    std::string title;
    std::string type; // "NEWS", "NEWSMINI", "PAPER" or "WEBPAGE"
    std::optional<base::Date> time;
    std::string picurl;
    std::string location; // archived, never filled
    std::string date; // archived, never filled
    std::string cmtnum;
    std::string good;
    int32_t showdate = 0;
    int32_t show_cmtnum = 0;
    int32_t show_good = 0;
    int32_t show_cmtnum_0 = 0;
    int32_t show_good_0 = 0;
    std::string iconStr;
    int32_t colorindex = 0;
    std::string strId;
    std::string func;
    std::string saleType; // archived, never filled
    std::string paperDate;
    std::string paperBanci;

    // Writes the 22 keys named as the fields; the six integers as integers.
    void encodeWithCoder(base::KeyedArchiver& coder) const override;
    // Reads the same keys; a missing key leaves the field empty or 0.
    void initWithCoder(const base::KeyedUnarchiver& coder) override;

    // A fresh copy of the stored favourites, safe to change; empty when nothing is stored.
    static std::vector<std::shared_ptr<MyCollectUnit>> getAllCollect();
    // Stores a non-empty list, or removes the key for an empty one. The settings file is written
    // later, with the store's other changes. Always answers true.
    static bool reSetCollectArray(const std::vector<std::shared_ptr<MyCollectUnit>>& list);
    // Reads the list, lets `change` alter it and stores it as reSetCollectArray does, in one step
    // that no other write of the list interleaves with, so that changes made from two threads
    // are all kept. `change` must not use the list's other operations.
    static void changeCollectArray(const std::function<void(std::vector<std::shared_ptr<MyCollectUnit>>&)>& change);

    // Registers the class with the keyed archive; safe to call any number of times.
    static void registerArchiveClass();
};
