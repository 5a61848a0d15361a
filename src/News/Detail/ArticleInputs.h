#pragma once

#include <memory>
#include <string>

class MyCollectUnit;
class NewsUnit;
class ReloadNewsInfoDelegate;

// What an opener hands the article screen before it pushes it, in one record:
//
//     article->inputs = { .strId = id, .newsunit = item, .newsStyle = style, .delegate = list };
struct ArticleInputs {
    // The article id; a null id from a reply is "" (ArticleLayout::idText).
    std::string strId {};
    // "news", or "paper" for a printed-paper article: the stored copy's key and the comments' func.
    std::string funcString = "news";
    // The list item it was opened from (favourites and sharing read it).
    std::shared_ptr<NewsUnit> newsunit {};
    // The opening list's style, handed on to neighbour and related articles.
    int newsStyle = 0;
    // A printed-paper article: its issue date and edition.
    bool showPaper = false;
    std::string paperTime {};
    std::string paperbanci {};
    // A favourite's own address, asked unchanged, and the favourite itself.
    std::string collecturl {};
    std::shared_ptr<MyCollectUnit> collectUnit {};
    // Opened from a special topic: its id goes with the request.
    bool fromSubject = false;
    std::string subid {};
    // From the message inbox: no share, favourite or like.
    bool openedFromMyMsg = false;
    // A notice: no share, favourite or like, no comment entry and no comment page.
    bool openedFromSystemMsg = false;
    // Hears the like and comment counts; none from an article or a push message.
    std::weak_ptr<ReloadNewsInfoDelegate> delegate {};

    // The id the server knows the article's comments and remarks by: "<date>_<edition>_<id>" for a
    // printed-paper article, else the id.
    std::string itemId() const { return showPaper ? paperItemId(paperTime, paperbanci, strId) : strId; }
    static std::string paperItemId(const std::string& date, const std::string& edition, const std::string& id)
    {
        return date + "_" + edition + "_" + id;
    }
};
