/*
 * Maps section and row numbers to what the settings table shows, and gathers the edits until the
 * screen closes. row() derives everything from the edited copy, so reloading the table is enough
 * to show a change. openEditor() has to run before changeInfo(), because it leaves in modifyType
 * the field that the returned text belongs to. closing() turns the gathered state into at most two
 * requests and resets nothing.
 */
#include "Account/PersonalSettingsModel.h"

#include "Account/AccountRules.h"
#include "Model/Entity/LoginUnit.h"

#include <algorithm>

// The reader is copied by value, so edits here leave the stored object untouched.
PersonalSettingsModel::PersonalSettingsModel(const std::shared_ptr<LoginUnit>& stored)
    : loginunit(stored ? std::make_shared<LoginUnit>(*stored) : nullptr)
    , sex(stored ? stored->gender : -1)
{
}

int PersonalSettingsModel::rowsInSection(int section)
{
    switch (section) {
    case 0:
        return 1;
    case 1:
        return 3;
    case 2:
        return 4;
    default:
        return 0;
    }
}

PersonalSettingsModel::Row PersonalSettingsModel::row(int section, int index) const
{
    const LoginUnit empty;
    const LoginUnit& user = loginunit ? *loginunit : empty;
    if (section == 0)
        return { Target::Favourites, "收藏", std::nullopt, true, kRowHeight, true };
    if (section == 1) {
        switch (index) {
        case 0:
            return { Target::Nickname, "昵称", user.nickname, true, kRowHeight, true };
        case 1:
            return { Target::Gender, "性别", "", false, kRowHeight, false };
        default:
            return { Target::Password, "修改密码", "", true, kRowHeight, true };
        }
    }
    static constexpr Target kSubscriberTargets[] = { Target::Realname, Target::Area, Target::Department, Target::Job };
    static constexpr const char* kSubscriberTitles[] = { "真实姓名", "地区", "单位部门", "职位" };
    // Indexes outside the four rows are pulled to the nearest one: 5 reads as 3, the job row.
    const size_t at = size_t(std::clamp(index, 0, 3));
    // rowsInSection() counts four rows for everyone, so another reader's rows are collapsed to
    // height 0 instead of being left out.
    if (!user.is_subcriber)
        return { kSubscriberTargets[at], "", "", false, 0, false };
    const std::string texts[] = { user.realname, AccountRules::areaText(user.city_name, user.county_name), user.department, user.job };
    return { kSubscriberTargets[at], kSubscriberTitles[at], texts[at], true, kRowHeight, true };
}

std::optional<PersonalSettingsModel::Editor> PersonalSettingsModel::openEditor(int section, int index)
{
    const Row shown = row(section, index);
    if (!shown.tappable)
        return std::nullopt;
    const std::string text = shown.right.value_or("");
    switch (shown.target) {
    case Target::Nickname:
        modifyType = 4;
        return Editor { 0, text };
    case Target::Realname:
        modifyType = 0;
        return Editor { 2, text };
    case Target::Department:
        modifyType = 2;
        return Editor { 3, text };
    case Target::Job:
        modifyType = 3;
        return Editor { 4, text };
    // Favourites, password and area are tappable but have no text editor; modifyType keeps its
    // earlier value.
    default:
        return std::nullopt;
    }
}

void PersonalSettingsModel::changeInfo(const std::string& text)
{
    if (!loginunit)
        return;
    switch (modifyType) {
    case 0:
        loginunit->realname = text;
        infoChange = true;
        break;
    case 2:
        loginunit->department = text;
        infoChange = true;
        break;
    case 3:
        loginunit->job = text;
        infoChange = true;
        break;
    case 4:
        loginunit->nickname = text;
        break;
    default:
        break;
    }
}

void PersonalSettingsModel::chooseArea(const std::string& city, const std::string& county)
{
    if (!loginunit)
        return;
    loginunit->city_name = city;
    loginunit->county_name = county;
    infoChange = true;
}

PersonalSettingsModel::Closing PersonalSettingsModel::closing() const
{
    Closing requests;
    if (!loginunit)
        return requests;
    // chooseSex() changes only sex, so the copy still holds the gender it was loaded with. Loaded
    // 1 and chosen 2 sends 2; going back to 1 before closing sends nothing.
    if (sex != loginunit->gender)
        requests.gender = sex;
    // One changed field sends all five, the untouched ones with their loaded values.
    if (infoChange) {
        requests.info = AccountService::InfoDictionary {
            { "newcity", loginunit->city_name },
            { "newcounty", loginunit->county_name },
            { "realname", loginunit->realname },
            { "department", loginunit->department },
            { "job", loginunit->job },
        };
    }
    return requests;
}
