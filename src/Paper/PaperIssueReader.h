#pragma once

#include "Model/Entity/PaperlistEntity.h"

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// The printed paper's index request and reply, apart from the screen: the fields asked with, what
// a reply says (a pure function of the body and the day asked for) and how a read issue is kept as
// the day's stored copy. The screen's loader runs `read` and `store` on the background queue and
// installs the result on the main loop.
class PaperIssueReader {
public:
    // The page's height in points on a screen `screenHeight` high: below the title bar and above
    // the bottom bar.
    static double paperHeight(double screenHeight) { return screenHeight - 64 - 60; }
    // "paper.php?m=index" on the API server.
    static std::string address();
    // "date" (the day without its "-", empty for the latest issue), and the page picture's size
    // in pixels, "w" and "h", at twice the page's points.
    static std::map<std::string, std::string> requestFields(double screenHeight, std::string_view showTime);

    struct Result {
        // The day the pages are kept under: the day asked for, or the latest issue's
        // "paper_max_date"; empty for a latest issue that names no date.
        std::string day;
        // "Message"."messagestr" was "success" and "variable" an issue: `pages` are its pages, at
        // least one.
        bool success = false;
        std::vector<std::shared_ptr<PaperlistEntity>> pages;
        // "Message"."messageval" of a reply that did not succeed.
        std::string errorMessage;
        // The reply's "error" when its "level" is a text; kept, never shown.
        std::string errorStirng;
        // "level" was "no_rights": the reader's profile must be completed first.
        bool noRights = false;
        // The latest issue's date ("paper_max_date"), which becomes the screen's day.
        std::optional<std::string> newDate;
        // The range of issues a latest-issue reply names, to keep under the two keys of HttpUpdate;
        // a value the reply lacks leaves its key as it was.
        std::optional<std::string> minDate;
        std::optional<std::string> maxDate;
    };

    // What the reply `body` to a request for `askedDay` ("yyyy-MM-dd", empty for the latest issue)
    // says. Page and area items that are not objects are skipped, and so are pages without their
    // number or picture (PaperlistEntity::isPage); the first kMaxPagesPerDay pages are kept, each
    // with its first kMaxAreasPerPage areas. A reply reads as if it could not be read at all (no
    // success, no range, nothing to store) when its success carries no page, no "list" array, or
    // an issue date ("pdate", the latest issue's "paper_max_date") that is not a day "yyyy-MM-dd"
    // or "yyyyMMdd"; a "paper_min_date" that is not a day is left out.
    static Result read(std::string_view body, std::string_view askedDay);

    // Keeps the range of a latest-issue reply and, for an issue that was read successfully and
    // has a day, replaces that day's stored pages and areas in one transaction, and writes the
    // range after it commits, so that the range never names a day that was not stored (nor holds
    // the database while the settings are written). Then the days beyond
    // PaperlistEntity::kMaxStoredDays are dropped, oldest first, keeping the day stored and
    // `dayOnScreen`, on the database's worker in small steps that never hold the database for
    // long (store returns before). Any other result leaves the stored copies as they were.
    // False when a write failed; the range in memory is then the one stored before. For a
    // background thread.
    static bool store(const Result& result, const std::string& dayOnScreen = {});

    // The stored copy of `day` ("yyyy-MM-dd"): its pages with their areas, within the bounds a
    // reply keeps; empty when none is stored. Safe on the background queue.
    static std::vector<std::shared_ptr<PaperlistEntity>> readStored(const std::string& day);
};
