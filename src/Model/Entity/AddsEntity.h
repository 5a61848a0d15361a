/*
 * Holds only text fields, each empty in a new record; two records are equal when all ten texts
 * match.
 */
#pragma once

#include <string>

// An advertisement row. Nothing creates one yet.
class AddsEntity {
public:
    std::string addsId;
    std::string catid;
    std::string thumb;
    std::string title;
    std::string ntime;
    std::string func;
    std::string funcstr;
    std::string src;
    std::string icon;
    std::string abstract;

    bool operator==(const AddsEntity&) const = default;
};
