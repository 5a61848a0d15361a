/*
 * Decides what the account forms refuse and derives a few values for their screens from plain
 * strings and numbers. Each form check returns the notice of its first failing test, and no value
 * when nothing is refused, so the order of the tests decides which text the reader sees.
 */
#include "Account/AccountRules.h"

#include "Model/Util/SystemUtils.h"
#include "platform/base/Text.h"

std::optional<std::string> AccountRules::loginNotice(const std::string& name, const std::string& password)
{
    if (name.empty())
        return "注册手机号不能为空";
    if (password.empty())
        return "密码不能为空";
    return std::nullopt;
}

std::optional<std::string> AccountRules::codeRequestNotice(const std::string& phone)
{
    // Tested apart from the length, since an empty number would otherwise be reported as a wrong
    // one.
    if (phone.empty())
        return "手机号不能为空！";
    // Characters as the platform counts them, not bytes.
    if (base::Text::length(phone) != 11)
        return "手机号输入错误";
    return std::nullopt;
}

std::optional<std::string> AccountRules::registrationNotice(const std::string& phone, const std::string& code,
    const std::string& password)
{
    if (phone.empty())
        return "手机号码不能为空！";
    if (code.empty())
        return "验证码不能为空！";
    if (password.empty())
        return "登录密码不能为空！";
    return std::nullopt;
}

std::optional<std::string> AccountRules::newPasswordNotice(const std::string& password)
{
    if (password.empty())
        return "新密码不能为空";
    const size_t length = base::Text::length(password);
    // Both ends are accepted: 6 and 16 characters pass, 5 and 17 are refused.
    if (length < 6 || length > 16)
        return "新密码应为6~16位";
    return std::nullopt;
}

std::optional<std::string> AccountRules::profileNotice(const std::string& name, const std::string& city,
    const std::string& department, const std::string& job)
{
    if (name.empty())
        return "请输入真实姓名";
    if (city.empty())
        return "请选择地区";
    if (department.empty())
        return "请输入单位部门";
    if (job.empty())
        return "请输入职位";
    return std::nullopt;
}

std::set<std::string> AccountRules::pushTags(const std::string& selectedCity, int32_t groupid)
{
    std::set<std::string> tags { base::Text::format("groupid_%d", groupid) };
    // An empty city skips the lookup; group 3 then yields only "groupid_3".
    if (auto code = selectedCity.empty() ? std::nullopt : SystemUtils::cityCodeForName(selectedCity))
        tags.insert(*code);
    return tags;
}

std::string AccountRules::areaText(const std::string& city, const std::string& county)
{
    return city + "  " + county;
}

size_t AccountRules::profileBackIndex(size_t count)
{
    // The count is unsigned, so subtracting 3 from a shorter stack would wrap to a huge index.
    return count < 3 ? 0 : count - 3;
}
