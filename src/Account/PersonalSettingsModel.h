#pragma once

#include "Shell/Base/AccountService.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

class LoginUnit;

// What the personal settings show and collect, apart from the views: a copy of the logged-in
// reader that takes the edits, the gender being chosen, whether a profile field changed, and
// which field the open editor is for. It gives each row of the table and, when the screen closes,
// the requests the collected edits need.
//
// Without a reader (the screen opened from the person centre with nobody logged in) every text
// is empty and closing sends nothing.
class PersonalSettingsModel {
public:
    static constexpr int kSections = 3;
    static constexpr double kRowHeight = 55;

    enum class Target { Favourites, Nickname, Gender, Password, Realname, Area, Department, Job };
    struct Row {
        Target target;
        std::string left;
        std::optional<std::string> right; // hidden when absent
        bool disclosure;
        double height;
        bool tappable;
    };
    // The editor a row opens: its `showType` and first text.
    struct Editor {
        int32_t showType;
        std::string showInfo;
    };
    // The requests closing the screen sends.
    struct Closing {
        std::optional<int64_t> gender;
        std::optional<AccountService::InfoDictionary> info;
    };

    explicit PersonalSettingsModel(const std::shared_ptr<LoginUnit>& stored);

    static int rowsInSection(int section);
    // The rows of the last section are only for paper subscribers: 0 high, inert and blank for
    // another reader.
    Row row(int section, int row) const;
    // The editor of a row that opens one, noting which field it edits; none for another row.
    std::optional<Editor> openEditor(int section, int row);
    // The editor's accepted text, into the field it was opened for: the nickname leaves
    // `infoChange` as it is (the editor has sent it already), a profile field sets it.
    void changeInfo(const std::string& text);
    void chooseArea(const std::string& city, const std::string& county);
    void chooseSex(int64_t chosen) { sex = chosen; }
    Closing closing() const;

    std::shared_ptr<LoginUnit> loginunit; // the copy that takes the edits; null without a reader
    int64_t sex = -1; // -1 not given, 1 male, 2 female
    bool infoChange = false;
    int32_t modifyType = -1; // 0 full name, 2 department, 3 position, 4 nickname
};
