#pragma once

#include "Model/Request/HttpNewsList.h"

#include <map>
#include <memory>
#include <string>
#include <vector>

class NewsUnit;

// What a news list's table shows, decided from the list's fields alone: sections, rows, the kind
// of row at each position, and every row and header height. The news list answers its table's
// questions from it; its cells are filled from the row models of NewsRowLayout.
//
// A timeline channel (style 3 or 4, not a search result) has one section per day and then the
// load-more section; every other list has the channel head in section 0 and the items, with the
// load-more row, in section 1.
class NewsListTable {
public:
    enum class RowKind {
        None,
        FocusPicture, // "CellAddsPic"
        Headline, // "CellAbstract"
        BigPicture, // "CellWindow"
        OnePicture, // "CellOne", also the ad row
        MultiPicture, // "CellMP"
        CommentStyle, // "CellMINI"
        PictureStyle, // "CellJOKE"
        PeriodStyle, // "CellREAL"
        Navigation, // "CellIdNaviview"
        Question, // "CellAskAnswer"
        TimelineItem, // "CellMessage"
        Day, // "CellHead"
        LoadMore, // "CellFresh"
    };
    static const char* reuseIdentifier(RowKind kind);

    // The list's fields the table reads.
    int style { 0 }; // the channel's style: 2 questions, 3 and 4 timelines
    std::string typeName; // "本地" for the local channel
    bool fromSearch { false };
    int newsstyle { 0 };
    std::vector<std::shared_ptr<NewsUnit>> rollArray;
    std::vector<HttpNewsList::Row> listArray;
    std::vector<std::string> timeArray;
    std::map<std::string, std::vector<std::shared_ptr<NewsUnit>>> timeDic;
    bool hasMore { false }; // the refresh footer exists
    double width { 320 }; // of the main screen

    bool isTimeline() const { return (style == 3 || style == 4) && !fromSearch; }
    int numberOfSections() const;
    int numberOfRows(int section) const;
    RowKind kindAt(int section, int row) const;
    double rowHeight(int section, int row) const;
    double headerHeight(int section) const;
    // Section 1 of the local channel outside search carries the area head.
    bool showsAreaHead(int section) const;

    // The news item at a position, or null (head rows, day rows, question rows, load-more).
    std::shared_ptr<NewsUnit> newsAt(int section, int row) const;
    // The question at a position of a question channel's section 1, or null.
    std::shared_ptr<AskInfoDetailEntity> questionAt(int section, int row) const;
    // The items of the timeline's day section.
    const std::vector<std::shared_ptr<NewsUnit>>& dayItems(int section) const;

    // What a tap on a position does: nothing, open an item (the channel head and a question
    // channel's top items), mark an item read and open it (news rows), or load the next page.
    // Day rows, question rows and ad rows open nothing.
    enum class TapAction { None, Open, MarkReadAndOpen, LoadMore };
    struct Tap {
        TapAction action { TapAction::None };
        std::shared_ptr<NewsUnit> item;
    };
    Tap tapAt(int section, int row) const;

private:
    // The kind of a news item of section 1 by the list's row style and the item's fields.
    RowKind itemKind(const NewsUnit& item) const;
    bool isLoadMore(int section, int row) const;
};
