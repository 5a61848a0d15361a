/*
 * Checks the list of read news ids: one shared object, ids kept once in the order read, and
 * storage in the user defaults under kReadNewsKey. Some tests write that key directly to see how
 * odd stored values are read, and others call from two threads at once.
 */
#include "Model/Util/ReadHandler.h"

#include "platform/base/UserDefaults.h"
#include "support/TestProcess.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <thread>
#include <vector>

using Ids = std::vector<int32_t>;

namespace {

class ReadHandlerTest : public ::testing::Test {
protected:
    testsupport::TestProcess process;
};

}

TEST_F(ReadHandlerTest, TwoFirstCallsOnDifferentThreadsGetTheSameObject)
{
    // A slot for each thread, read only after both joins, so the test itself has no data race.
    ReadHandler* seen[2] = {};
    std::thread a([&] { seen[0] = &ReadHandler::getInstance(); });
    std::thread b([&] { seen[1] = &ReadHandler::getInstance(); });
    a.join();
    b.join();
    EXPECT_EQ(seen[0], seen[1]);
    EXPECT_EQ(seen[0], &ReadHandler::getInstance());
}

TEST_F(ReadHandlerTest, AddsEachIdOnceInTheOrderReadAndStoresItWithinTheTurn)
{
    auto& reads = ReadHandler::getInstance();
    // Nothing stored yet gives nullopt, not an empty list.
    EXPECT_EQ(reads.readNews(), std::nullopt);

    reads.addReadNews(42);
    reads.addReadNews(-7);
    reads.addReadNews(42);
    reads.addReadNews(0);
    EXPECT_EQ(reads.readNews(), (Ids { 42, -7, 0 }));

    process.runUntilIdle(); // the turn ends
    process.relaunch(testsupport::TestProcess::kDefaultWallTime); // the next launch reads them
    EXPECT_EQ(ReadHandler::getInstance().readNews(), (Ids { 42, -7, 0 }));
}

TEST_F(ReadHandlerTest, ReadsStoredElementsByTheirIntegerValueAndKeepsThem)
{
    auto& defaults = base::UserDefaults::standard();
    auto& reads = ReadHandler::getInstance();

    // A text where a list belongs reads as no list, and does not count as id 0.
    defaults.set(ReadHandler::kReadNewsKey, "not a list");
    EXPECT_EQ(reads.readNews(), std::nullopt);
    EXPECT_FALSE(reads.hasRead(0));
    reads.addReadNews(3); // a new list
    EXPECT_EQ(reads.readNews(), (Ids { 3 }));

    // "5abc" reads as 5 and 7.9 as 7, while the dictionary is skipped and not read as 0.
    defaults.set(ReadHandler::kReadNewsKey, base::Value::Array { "5abc", 7.9, base::Value::Dictionary {}, 11 });
    EXPECT_EQ(reads.readNews(), (Ids { 5, 7, 11 }));
    EXPECT_TRUE(reads.hasRead(5));
    EXPECT_TRUE(reads.hasRead(7));
    EXPECT_FALSE(reads.hasRead(8));
    // Both ids match stored elements by integer value, so nothing is added.
    reads.addReadNews(5);
    reads.addReadNews(7);
    EXPECT_EQ(defaults.array(ReadHandler::kReadNewsKey).size(), 4u);
    reads.addReadNews(8);
    // The new id goes after the stored elements, which keep their original form.
    EXPECT_EQ(defaults.array(ReadHandler::kReadNewsKey),
        (base::Value::Array { "5abc", 7.9, base::Value::Dictionary {}, 11, 8 }));
}

TEST_F(ReadHandlerTest, KeepsEveryMarkMadeFromTwoThreadsAtOnce)
{
    auto& reads = ReadHandler::getInstance();
    // The two ranges do not overlap, so 200 ids are due. If one thread overwrote the other's
    // addition, some would be missing.
    auto mark = [&reads](int32_t first) {
        for (int32_t id = first; id < first + 100; ++id)
            reads.addReadNews(id);
    };
    std::thread a(mark, 0);
    std::thread b(mark, 1000);
    a.join();
    b.join();

    auto stored = reads.readNews().value_or(Ids {});
    // The threads interleave differently from run to run, so only the content can be compared.
    std::sort(stored.begin(), stored.end());
    Ids expected;
    for (int32_t id = 0; id < 100; ++id)
        expected.push_back(id);
    for (int32_t id = 1000; id < 1100; ++id)
        expected.push_back(id);
    EXPECT_EQ(stored, expected);
}
