/*
 * Checks the account forms' rules as plain functions, with no screen, network or clock: the tests
 * run tables of inputs and compare the returned notice, tag set, text or index. A notice is an
 * optional string, and nullopt means the form may be sent. Rows with several empty fields pin the
 * order of the checks, since only the first failure is reported.
 */
#include "Account/AccountRules.h"

#include <gtest/gtest.h>

#include <optional>
#include <set>
#include <string>

namespace {

using Notice = std::optional<std::string>;

TEST(AccountRules, TheLoginFormReportsTheFirstEmptyFieldNumberFirst)
{
    const struct {
        const char* name;
        const char* password;
        Notice notice;
    } cases[] = {
        { "", "", "注册手机号不能为空" },
        { "", "secret", "注册手机号不能为空" },
        { "13900000001", "", "密码不能为空" },
        // Taken as typed: no trimming, no format check.
        { " 1 ", " ", std::nullopt },
        { "13900000001", "secret", std::nullopt },
    };
    for (const auto& c : cases)
        EXPECT_EQ(AccountRules::loginNotice(c.name, c.password), c.notice) << "[" << c.name << "] [" << c.password << "]";
}

TEST(AccountRules, TheCodeRequestWantsElevenCharactersTheRegistrationOnlyANumber)
{
    const struct {
        const char* phone;
        Notice codeNotice;
        bool registrationAccepts;
    } cases[] = {
        { "", "手机号不能为空！", false },
        { "1390000000", "手机号输入错误", true },
        { "139000000012", "手机号输入错误", true },
        { "13900000001", std::nullopt, true },
        // Characters, not bytes: eleven CJK digits are eleven characters.
        { "一二三四五六七八九十一", std::nullopt, true },
    };
    for (const auto& c : cases) {
        EXPECT_EQ(AccountRules::codeRequestNotice(c.phone), c.codeNotice) << c.phone;
        // Code and password are filled in, so only the phone can cause a refusal, and no notice
        // means accepted. Ten characters thus fail the code request on the line above yet pass
        // here.
        EXPECT_EQ(!AccountRules::registrationNotice(c.phone, "123456", "secret"), c.registrationAccepts) << c.phone;
    }
}

TEST(AccountRules, TheRegistrationChecksNumberCodeAndPasswordInThisOrder)
{
    const struct {
        const char* phone;
        const char* code;
        const char* password;
        Notice notice;
    } cases[] = {
        { "", "", "", "手机号码不能为空！" },
        { "13900000001", "", "", "验证码不能为空！" },
        { "13900000001", "123456", "", "登录密码不能为空！" },
        { "", "123456", "secret", "手机号码不能为空！" },
        { "13900000001", "123456", "secret", std::nullopt },
    };
    // The fourth row leaves only the number empty, which shows that it is still checked when the
    // later fields are filled.
    for (const auto& c : cases)
        EXPECT_EQ(AccountRules::registrationNotice(c.phone, c.code, c.password), c.notice) << c.phone << "/" << c.code << "/" << c.password;
}

TEST(AccountRules, TheProfileChecksNameAreaDepartmentAndPositionInThisOrder)
{
    const struct {
        const char* name;
        const char* city;
        const char* department;
        const char* job;
        Notice notice;
    } cases[] = {
        { "", "", "", "", "请输入真实姓名" },
        { "林", "", "", "", "请选择地区" },
        { "林", "济南市", "", "", "请输入单位部门" },
        { "林", "济南市", "社区部", "", "请输入职位" },
        { "", "济南市", "社区部", "编辑", "请输入真实姓名" },
        { "林", "济南市", "社区部", "编辑", std::nullopt },
    };
    for (const auto& c : cases)
        EXPECT_EQ(AccountRules::profileNotice(c.name, c.city, c.department, c.job), c.notice) << c.name << "/" << c.city << "/" << c.department;
}

TEST(AccountRules, PushTagsAreTheCitysAreaCodeWhenItHasOneAndTheGroup)
{
    const struct {
        const char* city;
        std::set<std::string> tags;
    } cases[] = {
        { "济南", { "531", "groupid_10" } },
        { "青岛", { "532", "groupid_10" } },
        { "不存在的城市", { "groupid_10" } },
        { "", { "groupid_10" } },
    };
    // The tags are compared as a set, so their order does not matter. A city without a code, or an
    // empty one, must add no empty tag: only groupid_10 remains.
    for (const auto& c : cases)
        EXPECT_EQ(AccountRules::pushTags(c.city, 10), c.tags) << c.city;
}

TEST(AccountRules, TheAreaShowsCityTwoSpacesAndCounty)
{
    EXPECT_EQ(AccountRules::areaText("济南市", "历下区"), "济南市  历下区");
    // The two spaces stay even without a county; the profile screen's test expects this same text
    // in its area label.
    EXPECT_EQ(AccountRules::areaText("济南市", ""), "济南市  ");
}

TEST(AccountRules, TheProfileBackArrowLeadsBelowTheCallerOrToTheRoot)
{
    const struct {
        size_t count;
        size_t index;
    } cases[] = { { 1, 0 }, { 2, 0 }, { 3, 0 }, { 4, 1 }, { 6, 3 } };
    // The rows fit count - 3, held at 0 for short stacks. With 6 screens the profile is at index 5
    // and its caller at 4, so index 3 is the one below the caller; with 2 there is none, and the
    // root at 0 is taken.
    for (const auto& c : cases)
        EXPECT_EQ(AccountRules::profileBackIndex(c.count), c.index) << c.count;
}

}
