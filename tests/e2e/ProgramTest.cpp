// The ferroval program run as a process of its own: what its command line gives, on stdout, on
// stderr and in its exit code.

#include "app/WalkPart.h"
#include "demo-server/DemoServer.h"
#include "support/TestProcess.h"

#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

struct Outcome {
    int exitCode = -1;
    std::string out;
    std::string err;
};

std::string quoted(const std::string& text)
{
    std::string out = "'";
    for (char c : text)
        out += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return out + "'";
}

std::string fileText(const std::filesystem::path& file)
{
    std::ifstream in(file);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// Runs the program with `arguments`; its HOME is a folder of the test, so that a default home
// never lands in the real one.
Outcome runProgram(const std::filesystem::path& folder, const std::vector<std::string>& arguments)
{
    std::filesystem::create_directories(folder / "user");
    std::string command = "HOME=" + quoted((folder / "user").string()) + " " + quoted(FERROVAL_PROGRAM);
    for (const auto& argument : arguments)
        command += " " + quoted(argument);
    command += " >" + quoted((folder / "out").string()) + " 2>" + quoted((folder / "err").string());
    const int status = std::system(command.c_str());
    Outcome outcome;
    outcome.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    outcome.out = fileText(folder / "out");
    outcome.err = fileText(folder / "err");
    return outcome;
}

}

TEST(Program, AnswersEachCommandLineWithAMessageAndItsExitCode)
{
    testsupport::TestProcess process;
    demo::DemoServer server({});
    ASSERT_TRUE(server.start()) << server.errorText();
    const auto home = (process.home() / "home").string();
    const auto address = server.baseUrl();
    // A file stands where the pictures folder would have to be made.
    std::ofstream(process.home() / "file") << "x";
    const auto unwritable = (process.home() / "file" / "screens").string();

    struct Case {
        std::vector<std::string> arguments;
        int exitCode;
        std::string out; // found in stdout
        std::string err; // found in stderr after "ferroval: "; none of the program's when empty
    };
    const Case cases[] = {
        { { "--help" }, 0, "usage: ferroval", "" },
        { { "--home", home, "--server", address, "--walk", "launch" }, 0, "channels stored", "" },
        // Every walk ends with the figures, those that need the home skipped with the reason.
        { { "--home", home, "--server", address, "--walk", "launch" }, 0,
            "opening the stored article and laying it out: skipped, the app shows no home screen\n"
            "starting a drag-back from it: skipped, no article opened over the drag-back stack\n"
            "one scroll step of the home list: skipped, the home shows no list\n"
            "opening the printed paper's stored day and laying it out: skipped, the app shows no home screen\n"
            "opening a special topic and laying out its blocks: skipped, the app shows no home screen\n"
            "one scroll step of the printed paper's page view: skipped, the app shows no home screen\na memory warning: ",
            "" },
        { { "--home", "" }, 2, "", "--home needs a value" },
        { { "--home" }, 2, "", "--home needs a value" },
        { { "--home", home, "--server", "not-a-url" }, 2, "", "--server needs an address" },
        { { "--home", home, "--server", "http://127.0.0.1:99999" }, 2, "", "--server needs an address" },
        { { "--home", home, "--walk", "nowhere" }, 2, "", "no walk named nowhere" },
        { { "--home", home, "--push-payload", "[1]" }, 2, "", "the push payload is not a JSON object" },
        { { "--home", home, "--push", "nothing" }, 2, "", "the push notification is not a JSON object" },
        { { "--home", home, "--colour" }, 2, "", "unknown option --colour" },
        { { "--home", home, "--location", "91,117" }, 2, "", "--location needs a latitude and a longitude" },
        { { "--home", home, "--server", address, "--screens", unwritable }, 1, "", "cannot write pictures into " + unwritable },
    };
    for (const auto& c : cases) {
        const auto outcome = runProgram(process.home(), c.arguments);
        const std::string what = testing::PrintToString(c.arguments) + "\nstdout: " + outcome.out + "\nstderr: " + outcome.err;
        EXPECT_EQ(outcome.exitCode, c.exitCode) << what;
        EXPECT_NE(outcome.out.find(c.out), std::string::npos) << what;
        // The sanitizers may add their own lines to stderr; the program's start with its name.
        if (c.err.empty())
            EXPECT_EQ(outcome.err.find("ferroval:"), std::string::npos) << what;
        else
            EXPECT_NE(outcome.err.find("ferroval: " + c.err), std::string::npos) << what;
    }
    EXPECT_FALSE(std::filesystem::exists(process.home() / "user" / ".ferroval")) << "no run fell back on the default home";
}

TEST(Program, HelpListsEveryWalkOfTheTableWithWhatItWalksThrough)
{
    testsupport::TestProcess process;
    const auto outcome = runProgram(process.home(), { "--help" });
    ASSERT_EQ(outcome.exitCode, 0) << outcome.err;
    for (const auto& route : walkpart::walks()) {
        const std::string line = std::string(route.own().name) + " ";
        const size_t at = outcome.out.find("      " + line);
        ASSERT_NE(at, std::string::npos) << route.own().name << "\n" << outcome.out;
        EXPECT_NE(outcome.out.find(std::string(route.own().description), at), std::string::npos) << route.own().name;
    }
}
