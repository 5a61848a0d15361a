/*
 * Pins down how a process context keeps its services, its place as the current context, its home
 * folders and its rename function. A context holds one service for each type: service makes it on
 * first use, existingService only looks, and install replaces or removes it. Probe shows this by
 * logging when it is made and ended, Plain by an id that tells which instance answered. Contexts
 * nest, so the newest is current and its end gives the place back to the one before.
 */
#include "platform/base/ProcessContext.h"

#include "platform/base/Paths.h"
#include "support/TestProcess.h"
#include "support/TestFiles.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <vector>

using base::ProcessContext;
namespace fs = std::filesystem;

namespace {

using testsupport::readFile;
using testsupport::writeFile;

// A service that writes its making and its end into a log; N makes distinct service types.
template <int N>
struct Probe {
    Probe(std::vector<std::string>& log, std::string name)
        : log(log)
        , name(std::move(name))
    {
        // The parameter of the same name has been moved from by now, so the member has to be named
        // explicitly.
        log.push_back("make " + this->name);
    }
    ~Probe() { log.push_back("end " + name); }
    // The destructor still writes here, so the log must outlive the service.
    std::vector<std::string>& log;
    std::string name;
};

// Each N is a type of its own and so has its own place in a context. An id of 0 marks a freshly
// made default.
template <int N>
struct Plain {
    int id { 0 };
};

// A context on `home` with the real clock and the default server.
ProcessContext::Options onHome(const fs::path& home)
{
    ProcessContext::Options options;
    options.home = home;
    return options;
}

}

TEST(ProcessContext, MakesServicesOnFirstUseAndEndsThemNewestFirst)
{
    testsupport::TestProcess process;
    // Declared before the block so that it outlives the context, whose services log their ends
    // into it.
    std::vector<std::string> log;
    bool olderReachableAtEnd = false;
    {
        ProcessContext context(onHome(process.home() / "app"));
        // Looking for a service must not make it.
        EXPECT_EQ(context.existingService<Probe<1>>(), nullptr);

        int made = 0;
        auto makeFirst = [&] {
            ++made;
            return std::make_shared<Probe<1>>(log, "first");
        };
        Probe<1>& first = context.service<Probe<1>>(makeFirst);
        // A maker is passed again but not called, because the service is already there; made stays
        // 1.
        EXPECT_EQ(&context.service<Probe<1>>(makeFirst), &first);
        EXPECT_EQ(context.existingService<Probe<1>>().get(), &first);
        EXPECT_EQ(made, 1);

        // A service that asks for another while being made comes after it.
        context.service<Probe<3>>([&] {
            // The inner maker finishes while the outer one is still running, so "second" is
            // complete before "third" is made. If the outer service took its place when its call
            // began, the two would end in the wrong order.
            context.service<Probe<2>>([&] { return std::make_shared<Probe<2>>(log, "second"); });
            return std::make_shared<Probe<3>>(log, "third");
        });

        // The newest service ends first, while the older ones are still there for it.
        struct Last {
            explicit Last(std::function<void()> atEnd)
                : atEnd(std::move(atEnd))
            {
            }
            ~Last() { atEnd(); }
            std::function<void()> atEnd;
        };
        context.service<Last>([&] {
            return std::make_shared<Last>([&] {
                // This runs in a destructor while the context itself is ending, so that context
                // must still be current and still answer for its older services.
                olderReachableAtEnd = ProcessContext::current().existingService<Probe<1>>() != nullptr;
                log.push_back("end last");
            });
        });
        EXPECT_EQ(log, (std::vector<std::string> { "make first", "make second", "make third" }));
        // Emptied so that the next comparison sees only the ends.
        log.clear();
    }
    EXPECT_EQ(log, (std::vector<std::string> { "end last", "end third", "end second", "end first" }));
    EXPECT_TRUE(olderReachableAtEnd);
}

TEST(ProcessContext, InstallReplacesAServiceAndNullRemovesIt)
{
    testsupport::TestProcess process;
    ProcessContext& context = process.context();
    std::vector<std::string> log;

    context.service<Probe<1>>([&] { return std::make_shared<Probe<1>>(log, "default"); });
    // The test keeps no share of the default, so the install below ends it at once, after the fake
    // was made.
    auto fake = std::make_shared<Probe<1>>(log, "fake");
    context.install<Probe<1>>(fake);
    EXPECT_EQ(log, (std::vector<std::string> { "make default", "make fake", "end default" }));
    EXPECT_EQ(&context.service<Probe<1>>([&] { return std::make_shared<Probe<1>>(log, "unused"); }), fake.get());

    // Installing before first use puts the service in place without making the default.
    auto installed = std::make_shared<Plain<1>>(Plain<1> { 7 });
    context.install<Plain<1>>(installed);
    EXPECT_EQ(context.service<Plain<1>>().id, 7);

    context.install<Plain<1>>(nullptr);
    EXPECT_EQ(context.existingService<Plain<1>>(), nullptr);
    EXPECT_EQ(context.service<Plain<1>>().id, 0); // the next use makes the default again
    // The test still holds the installed object, so its address cannot be reused and the
    // comparison really tells two objects apart.
    EXPECT_NE(context.existingService<Plain<1>>(), installed);

    log.clear();
    // The log is declared after the process and is destroyed before it, so a probe left in the
    // context would write its end into a dead vector.
    context.install<Probe<1>>(nullptr);
    EXPECT_EQ(context.existingService<Probe<1>>(), nullptr);
    // The context has let go of its share by now, and this is the last one, so the end is logged
    // here.
    fake.reset();
    EXPECT_EQ(log, (std::vector<std::string> { "end fake" }));
}

TEST(ProcessContext, ANewContextIsCurrentUntilDestroyedThenThePreviousOne)
{
    testsupport::TestProcess process;
    ProcessContext& outer = process.context();
    EXPECT_EQ(&ProcessContext::current(), &outer);
    // Marks the outer context's service: the 0 seen inside and the 1 seen afterwards show that
    // each context keeps its own.
    outer.service<Plain<1>>().id = 1;
    {
        ProcessContext inner(onHome(process.home() / "inner"));
        EXPECT_EQ(&ProcessContext::current(), &inner);
        EXPECT_EQ(base::Paths::home(), process.home() / "inner");
        EXPECT_EQ(ProcessContext::current().service<Plain<1>>().id, 0);
        {
            // A third level shows that an ending context gives way to the one just before it, not
            // to the first.
            ProcessContext innermost(onHome(process.home() / "innermost"));
            EXPECT_EQ(&ProcessContext::current(), &innermost);
        }
        EXPECT_EQ(&ProcessContext::current(), &inner);
    }
    EXPECT_EQ(&ProcessContext::current(), &outer);
    EXPECT_EQ(base::Paths::home(), process.home());
    EXPECT_EQ(ProcessContext::current().service<Plain<1>>().id, 1);
}

TEST(ProcessContext, MakesTheHomesFoldersOrSaysItCannot)
{
    testsupport::TestProcess process;
    writeFile(process.home() / "file", "not a folder");
    // The cases are a home whose parents are missing, one whose folders are already there, a file
    // in the home's place and a file among its parents.
    struct Case {
        fs::path home;
        bool usable;
    } cases[] = {
        { process.home() / "new" / "home", true },
        { process.home(), true },
        { process.home() / "file", false },
        { process.home() / "file" / "below", false },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.home);
        ProcessContext context(onHome(c.home));
        // The path is reported as it was asked for, even when it cannot be used.
        EXPECT_EQ(context.home(), c.home);
        EXPECT_EQ(context.homeIsUsable(), c.usable);
        if (!c.usable)
            continue;
        for (const char* folder : { "Documents", "Library", "Library/Caches", "tmp" })
            EXPECT_TRUE(fs::is_directory(c.home / folder)) << folder;
    }
}

TEST(ProcessContext, RenamesThroughItsRenameFunction)
{
    testsupport::TestProcess process;
    ProcessContext& context = process.context();
    const fs::path from = process.home() / "from";
    const fs::path to = process.home() / "to";
    writeFile(from, "bytes");

    std::vector<std::pair<std::string, std::string>> calls;
    context.setRenameFunction([&](const char* a, const char* b) {
        calls.emplace_back(a, b);
        // Set last, because the allocation in emplace_back could change errno.
        errno = ENOSPC;
        return -1;
    });
    // Both the result and errno have to come through unchanged, as errno alone tells the caller
    // the cause.
    EXPECT_EQ(context.renameFile(from.c_str(), to.c_str()), -1);
    EXPECT_EQ(errno, ENOSPC);
    EXPECT_EQ(calls, (std::vector<std::pair<std::string, std::string>> { { from.string(), to.string() } }));
    EXPECT_TRUE(fs::exists(from));
    EXPECT_FALSE(fs::exists(to));

    // Null puts the real rename back.
    context.setRenameFunction(nullptr);
    EXPECT_EQ(context.renameFile(from.c_str(), to.c_str()), 0);
    EXPECT_FALSE(fs::exists(from));
    EXPECT_TRUE(fs::exists(to));
    EXPECT_EQ(calls.size(), 1u);

    // The function belongs to the process: the next one renames for real.
    context.setRenameFunction([](const char*, const char*) { return -1; });
    process.relaunch(testsupport::TestProcess::kDefaultWallTime);
    // The context is asked for again, since the reference above was taken before the relaunch. The
    // home is the same, so the renamed file is still there to be moved back.
    EXPECT_EQ(process.context().renameFile(to.c_str(), from.c_str()), 0);
    EXPECT_TRUE(fs::exists(from));
}
