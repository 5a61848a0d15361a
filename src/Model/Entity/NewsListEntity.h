#pragma once

#include <cstdint>
#include <string>
#include <vector>

// A row of the news-list table, whose writing and reading operations nothing calls.
class NewsListEntity {
public:
    std::string newsid;
    std::string catid;
    std::string title;
    std::string abstract;
    std::string ntime;
    std::string thumb;
    std::string islink;
    std::string vurl;
    std::vector<std::string> pics;
    std::string icon;
    std::string cmtnum;
    int32_t show_type { 0 };
    std::string src;
    std::string func;
    std::string funcstr;
    // Nothing fills or reads it; the table does not store it.
    std::vector<std::string> extra;

    bool operator==(const NewsListEntity&) const = default;
};
