/*
 * Checks a collection of static helpers: the device signature, city codes, date reading and
 * writing, version comparison, text cutting and measuring, counts and identifiers. Tests that
 * depend on the time or the device use the fixture, with its manual clock and an environment they
 * can change, while the others need no such setup. Values taken from the environment are set first
 * and followed by a relaunch. Most tests walk a table whose rows sit on both sides of a boundary.
 */
#include "Model/Util/SystemUtils.h"

#include "platform/base/DateFormat.h"
#include "platform/gfx/AttributedString.h"
#include "platform/gfx/Font.h"
#include "support/LocalTime.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <utility>
#include <vector>

using base::Date;
using base::DateFormat;

namespace {

using testsupport::kMorning;
using testsupport::localDate;

// A process on a fresh home (so a fresh "sign"), with a manual clock at kMorning in Shanghai.
class SystemUtilsTest : public testsupport::ShanghaiMorningTest { };

}

TEST_F(SystemUtilsTest, SignsWithTheDeviceAndAppVersionOnceForTheWholeProcess)
{
    // Set before the relaunch, because the signature is made once and then kept for the life of
    // the process.
    process.environment() = { .systemVersion = "9.3",
        .model = "iPhone7,2",
        .identifierForVendor = "6A1B2C3D-0000-4000-8000-00000000000F",
        .info = { { "CFBundleShortVersionString", "3.2.1" } } };
    process.relaunch(kMorning);

    EXPECT_EQ(SystemUtils::deviceInfo(),
        (SystemUtils::Params { { "sign", "2|6A1B2C3D-0000-4000-8000-00000000000F|iPhone7,2|9.3|3.2.1" } }));
    // Equal addresses show that the same map is handed out, not an equal copy.
    EXPECT_EQ(&SystemUtils::deviceInfo(), &SystemUtils::deviceInfo()) << "made once";

    // The next process, on another model, signs afresh.
    process.environment().model = "iPhone8,1";
    process.relaunch(kMorning);
    EXPECT_EQ(SystemUtils::deviceInfo().at("sign"), "2|6A1B2C3D-0000-4000-8000-00000000000F|iPhone8,1|9.3|3.2.1");
}

TEST(SystemUtils, KnowsTheAreaCodesOfTheSeventeenCitiesAndNothingElse)
{
    const std::vector<std::pair<const char*, const char*>> table = {
        { "济南", "531" }, { "青岛", "532" }, { "淄博", "533" }, { "枣庄", "632" }, { "东营", "546" },
        { "烟台", "535" }, { "潍坊", "536" }, { "济宁", "537" }, { "泰安", "538" }, { "威海", "631" },
        { "日照", "633" }, { "莱芜", "634" }, { "临沂", "539" }, { "德州", "534" }, { "聊城", "635" },
        { "滨州", "543" }, { "菏泽", "530" },
    };
    for (const auto& [name, code] : table)
        EXPECT_EQ(SystemUtils::cityCodeForName(name), code) << name;
    // Names must match exactly: a suffix, a leading space or the code itself finds nothing.
    for (const char* name : { "", "济南市", "北京", " 青岛", "531" })
        EXPECT_EQ(SystemUtils::cityCodeForName(name), std::nullopt) << name;
}

TEST_F(SystemUtilsTest, ReadsServerDatesByTheirNumberOfColons)
{
    // Two colons mean a time with seconds, one a time with minutes, none a bare day. February 30
    // is refused, not rolled over into March.
    struct Case {
        const char* text;
        std::optional<Date> date;
    } cases[] = {
        { "2016-03-05 08:07:09", localDate(2016, 3, 5, 8, 7, 9) },
        { "2016-03-05 08:07", localDate(2016, 3, 5, 8, 7) },
        { "2016-03-05", localDate(2016, 3, 5) },
        { "2016-03-05 08", std::nullopt }, // no colon: read as a bare day, which it is not
        { "2016-02-30", std::nullopt },
        { "", std::nullopt },
    };
    for (const auto& c : cases)
        EXPECT_EQ(SystemUtils::dateByString(c.text), c.date) << c.text;

    EXPECT_EQ(SystemUtils::dateByHMSString("2016-03-05 08:07:09"), localDate(2016, 3, 5, 8, 7, 9));
    // This reader takes only the form with seconds and does not fall back to a shorter one.
    EXPECT_EQ(SystemUtils::dateByHMSString("2016-03-05 08:07"), std::nullopt);
    // The calendar day decides, not the distance: these two are almost 24 hours apart and the same
    // day, the next two are one second apart and different days.
    EXPECT_TRUE(SystemUtils::twoDateIsSameDay_second(localDate(2016, 3, 5), localDate(2016, 3, 5, 23, 59, 59)));
    EXPECT_FALSE(SystemUtils::twoDateIsSameDay_second(localDate(2016, 3, 5), localDate(2016, 3, 4, 23, 59, 59)));
}

TEST_F(SystemUtilsTest, WritesRelativeTimesForListRows)
{
    // Under a minute the text counts seconds plus one, so 0 gives 1 and 59 gives 60. Under an hour
    // it counts whole minutes, 3599 / 60 cut to 59. After that a time from today shows its clock
    // time, and an earlier day shows month and day. From 31536000 seconds, which is 365 days, the
    // year is added. A time in the future gives an empty text.
    struct Case {
        double secondsAgo;
        const char* text;
    } cases[] = {
        { -1, "" },
        { 0, "1秒前" },
        { 59, "60秒前" },
        { 60, "1分钟前" },
        { 3599, "59分钟前" },
        { 3600, "07:07" },            // today
        { 8 * 3600 + 7 * 60 + 9, "00:00" },
        { 10 * 3600, "03-04" },       // 22:07 yesterday
        { 86399, "03-04" },
        { 86400, "03-04" },
        { 31535999, "03-06" },        // 2015-03-06 08:07:10
        { 31536000, "2015-03-06" },
    };
    Date now { kMorning };
    for (const auto& c : cases)
        EXPECT_EQ(SystemUtils::stringByTime(now.addingSeconds(-c.secondsAgo)), c.text) << c.secondsAgo;
}

TEST_F(SystemUtilsTest, LabelsInboxDaysAsTodayYesterdayOrTheDate)
{
    // The clock is moved so that the rows fall on exact distances, such as one second ahead and
    // 365 days back.
    setNow(localDate(2016, 3, 5, 9, 30, 45));
    // Yesterday is a calendar day and not the last 24 hours: 00:00:30 on March 4 is over 33 hours
    // ago and still counts. One second before that day began, the label turns into a date.
    struct Case {
        Date date;
        const char* text;
    } cases[] = {
        { localDate(2016, 3, 5, 9, 30, 46), "" },
        { localDate(2016, 3, 5, 0, 0, 0), "今日" },
        { localDate(2016, 3, 4, 23, 59, 59), "昨日" },
        { localDate(2016, 3, 4, 0, 10, 0), "昨日" },
        { localDate(2016, 3, 4, 0, 0, 30), "昨日" }, // in the first minute of yesterday
        { localDate(2016, 3, 3, 23, 59, 59), "03-03" },
        { localDate(2015, 3, 6, 9, 30, 46), "03-06" }, // 31535999 s ago
        { localDate(2015, 3, 6, 9, 30, 45), "2015-03-06" },
    };
    for (const auto& c : cases)
        EXPECT_EQ(SystemUtils::chineseStyleStringByTime(c.date), c.text) << DateFormat::format(c.date, "yyyy-MM-dd HH:mm:ss");
}

TEST_F(SystemUtilsTest, FormatsTodayAndCutsDateTexts)
{
    process.clock().setWallTime(kMorning + 12 * 3600); // 20:07:09
    EXPECT_EQ(SystemUtils::today(), "2016-03-05");
    // The month has no leading zero here, unlike in today().
    EXPECT_EQ(SystemUtils::getYearandMonth(), "2016-3");
    EXPECT_EQ(SystemUtils::createRandomString(), "20160305080709"); // a 12-hour clock
    EXPECT_EQ(SystemUtils::stringFromDate(Date { kMorning }), "2016-03-05 08:07");
    // The text carries its own offset from UTC, and without one it is refused, not read as local
    // time.
    EXPECT_EQ(SystemUtils::getTime("Sat Mar 05 08:07:09 +0800 2016"), Date { kMorning });
    EXPECT_EQ(SystemUtils::getTime("Sat Mar 05 08:07:09 2016"), std::nullopt);
    EXPECT_EQ(SystemUtils::getMonth("2016-03-05"), "2016-03");
    EXPECT_EQ(SystemUtils::getMonthAndDay("2016-03-05"), "03-05");
    // Too short to hold a month and day, so the result is empty.
    EXPECT_EQ(SystemUtils::getMonthAndDay("2016"), "");
}

TEST(SystemUtils, ComparesVersionsPartByPartWithMissingPartsAsZero)
{
    // The version that may be offered comes first, the one to compare it with second. The first
    // differing part settles it: 4 beats 3.9.9 at once, and 3.2 loses to 3.10 because 2 is less
    // than 10. Equal versions offer nothing, and neither does an empty text on either side.
    struct Case {
        const char* newer;
        const char* older;
        bool offered;
    } cases[] = {
        { "1.10", "1.9", true }, // numbers, not texts
        { "3.2", "3.10", false },
        { "2.0", "2.0", false },
        { "2.0", "2.1", false },
        { "10.0", "9.9.9", true },
        // Different numbers of parts: the missing ones count 0.
        { "3.1.1", "3.1", true },
        { "2.0.1", "2.0", true },
        { "3.1", "3.1.1", false },
        { "3.1.0", "3.1", false },
        { "4", "3.9.9", true },
        // Nothing to compare.
        { "", "1.0", false },
        { "1.0", "", false },
        { "", "", false },
    };
    for (const auto& c : cases)
        EXPECT_EQ(SystemUtils::needUpdated_OldVersion(c.newer, c.older), c.offered) << c.newer << " vs " << c.older;
}

TEST(SystemUtils, FindsWhereToCutATextCountingWideCharactersTwiceWithoutSplittingOne)
{
    // The limit is a width of 2n, with wide characters counting 2 and other units 1. The index, in
    // UTF-16 units, is where the width would first pass the limit. For "a字字" and n = 2 the widths
    // run 1, 3, 5, so the cut is at 2. For "abc😀" the limit of 4 is passed inside the pair, at
    // index 4, and the cut moves back to 3. The result is -1 when no cut is needed.
    struct Case {
        int n;
        const char* text;
        int index;
    } cases[] = {
        { 2, "字字字字", 2 },
        { 2, "abcde", 4 },
        { 2, "ab", -1 }, // no more units than n
        { 2, "abcd", -1 }, // more units, but never wider than 2n
        { 3, "ab字字", -1 },
        { 2, "a字字", 2 },
        { 2, "éé字字", 3 }, // two UTF-8 bytes count 1
        { 22, "", -1 },
        // A character outside the basic plane is two units of 1; the cut never falls inside a
        // user-perceived character but moves back to where it starts.
        { 1, "a😀b", 1 },
        { 2, "ab😀", -1 },
        { 2, "abc😀", 3 },
        { 1, "ae\xCC\x81", 1 }, // an accent joined to its letter
        { 2, "abce\xCC\x81", 3 },
        { 3, "ab👨‍👩‍👧", 2 },
        { 2, "a🇩🇪", 1 },
        { 1, "a\r\nb", 1 },
    };
    for (const auto& c : cases)
        EXPECT_EQ(SystemUtils::getStringlimitIndex_string(c.n, c.text), c.index) << c.n << " " << c.text;
}

// Three characters of size 10 are 30 wide, so a width of 25 gives two lines of 12, together 24.
TEST(SystemUtils, MeasuresTextWithTheCurrentMeasurer)
{
    // The test metric: wide characters are as wide as the font is large, lines 1.2 times as high.
    EXPECT_EQ(SystemUtils::heightForString_withFont_withWidth("字字字", ui::Font::systemFont(10), 25), 24);
    EXPECT_EQ(SystemUtils::heightForString_withFont_withWidth("字字字", ui::Font::systemFont(10), 0), 12); // unlimited
    // An empty text has no height at all, not that of one empty line.
    EXPECT_EQ(SystemUtils::heightForString_withFont_withWidth("", ui::Font::systemFont(10), 25), 0);
}

TEST(SystemUtils, MeasuresStyledTextFromTheLastLineInAFrameAThousandHigh)
{
    // The test metric: a line of size s is 1.2 s high with its baseline 1.0 s below its top, so
    // its descent is 0.2 s.
    const auto text = [](std::string words, double size, ui::ParagraphStyle style = {}) {
        return ui::AttributedString(std::move(words), { .font = ui::Font::systemFont(size), .paragraphStyle = style });
    };
    // A hundred breaks and a last character make 101 lines, 1212 high at size 10, more than the
    // frame holds.
    std::string hundredLines;
    for (int i = 0; i < 100; ++i)
        hundredLines += "字\n";
    hundredLines += "字";
    // Origins are measured from the bottom of the frame. The height is 1001 less the last
    // baseline's origin, plus its descent. Two lines at size 10 put that baseline at 12 + 10 = 22,
    // so the origin is 978 and the height 25. In the tall case 83 lines take 996 and one more
    // would need 1008.
    struct Case {
        const char* name;
        ui::AttributedString text;
        double width;
        double height;
    } cases[] = {
        { "one line", text("字", 10), 100, 1001 - 990 + 2 },
        { "two lines", text("字字字", 10), 25, 1001 - 978 + 2 },
        // Baseline 28.6 (origin 971.4) and descent 2.6 are each cut.
        { "cut to whole numbers", text("字字字", 13), 30, 1001 - 971 + 2 },
        { "spacings", text("字字字\n字", 10, { .lineSpacing = 3, .paragraphSpacing = 5 }), 25, 1001 - (1000 - 10 - 12 - 3 - 12 - 5) + 2 },
        // Only the 83 lines that fit in the frame count: the last one's baseline is 994.
        { "taller than the frame", text(hundredLines, 10), 100, 1001 - 6 + 2 },
        { "empty", text("", 10), 100, 0 },
    };
    for (const auto& c : cases)
        EXPECT_EQ(SystemUtils::getAttributedStringHeightWithString_WidthValue(c.text, c.width), c.height) << c.name;
}

TEST(SystemUtils, WritesFollowCountsInTensOfThousands)
{
    // From 10000 the count is cut, not rounded, to one decimal: 99999 gives 9.9. A zero decimal is
    // dropped, so 10999 gives 1. From 100000 no decimal is shown. A negative count gives an empty
    // text.
    struct Case {
        long n;
        const char* text;
    } cases[] = {
        { -1, "" }, { 0, "0" }, { 9999, "9999" }, { 10000, "1万" }, { 10999, "1万" }, { 12345, "1.2万" },
        { 99999, "9.9万" }, { 100000, "10万" }, { 123456, "12万" }, { 1234567, "123万" },
    };
    for (const auto& c : cases)
        EXPECT_EQ(SystemUtils::stringByFollowCount(c.n), c.text) << c.n;
}

TEST(SystemUtils, DecodesPlusSignsAndPercentEscapes)
{
    // Plus signs must turn into spaces before the escapes are decoded, otherwise the plus that
    // comes from %2B would be lost too.
    EXPECT_EQ(SystemUtils::decodeFromPercentEscapeString("a+b%E4%B8%AD%2B"), "a b中+");
    // These are the first two bytes of a three-byte character.
    EXPECT_EQ(SystemUtils::decodeFromPercentEscapeString("%E4%B8"), std::nullopt); // not UTF-8
    // A percent sign without two hex digits after it refuses the whole text.
    EXPECT_EQ(SystemUtils::decodeFromPercentEscapeString("100%"), std::nullopt);
}

TEST_F(SystemUtilsTest, TellsTheSystemVersionAndMakesFreshIdentifiers)
{
    // Version 6.0 itself counts as above, while 5.999999 stays just below.
    for (const auto& [version, above6] : std::vector<std::pair<const char*, bool>> {
             { "5.1.1", false }, { "5.999999", false }, { "6.0", true }, { "9.3", true } }) {
        process.environment().systemVersion = version;
        process.relaunch(kMorning);
        EXPECT_EQ(SystemUtils::iosVersion(), version);
        EXPECT_EQ(SystemUtils::isIosVersionBigger6(), above6) << version;
    }

    const std::string a = SystemUtils::createGUID();
    const std::string b = SystemUtils::createGUID();
    EXPECT_NE(a, b);
    // 32 hex digits and 4 hyphens. Asserted, because the next lines index into the text.
    ASSERT_EQ(a.size(), 36u);
    EXPECT_EQ(a[8], '-');
    EXPECT_EQ(a[14], '4'); // a random (version 4) UUID
}
