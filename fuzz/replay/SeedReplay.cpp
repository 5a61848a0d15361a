// Runs each fuzz target's seed corpus as ordinary tests in the sanitizer tree: every target's
// LLVMFuzzerTestOneInput (renamed per target when built here, see fuzz/CMakeLists.txt) is called
// once on the empty input, as libFuzzer does first, and once on each seed file. A failed check
// of the target aborts, and a sanitizer report halts the program, either of which fails the test.
// One test per target and input: `<target>.<seed file>`.

#include "replay/SeedTargets.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

std::vector<uint8_t> readFile(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return { std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>() };
}

// A test name of letters, digits and underscores, as gtest filters expect.
std::string testName(const std::string& file)
{
    std::string name = file;
    std::replace_if(name.begin(), name.end(), [](char c) { return !std::isalnum(static_cast<unsigned char>(c)); }, '_');
    return name;
}

class SeedTest : public ::testing::Test {
public:
    SeedTest(fuzzreplay::TestOneInput run, std::filesystem::path seed)
        : m_run(run)
        , m_seed(std::move(seed))
    {
    }

    void TestBody() override
    {
        const auto bytes = m_seed.empty() ? std::vector<uint8_t> {} : readFile(m_seed);
        if (!m_seed.empty()) {
            ASSERT_TRUE(std::filesystem::is_regular_file(m_seed)) << m_seed;
        }
        // Named before the call, so that an abort's output says which input it was.
        std::fprintf(stderr, "seed %s (%zu bytes)\n", m_seed.empty() ? "(empty)" : m_seed.c_str(), bytes.size());
        EXPECT_EQ(m_run(bytes.data(), bytes.size()), 0);
    }

private:
    fuzzreplay::TestOneInput m_run;
    std::filesystem::path m_seed;
};

void registerTarget(const fuzzreplay::Target& target)
{
    auto add = [&](const std::string& name, std::filesystem::path seed) {
        ::testing::RegisterTest(target.name, name.c_str(), nullptr, nullptr, __FILE__, __LINE__,
            [run = target.run, seed]() -> ::testing::Test* { return new SeedTest(run, seed); });
    };
    add("empty_input", {});
    std::vector<std::filesystem::path> seeds;
    for (const char* folder : target.seedFolders) {
        const auto dir = std::filesystem::path(FERROVAL_TEST_DATA) / folder;
        for (const auto& entry : std::filesystem::directory_iterator(dir))
            if (entry.is_regular_file())
                seeds.push_back(entry.path());
    }
    std::sort(seeds.begin(), seeds.end());
    for (const auto& seed : seeds)
        add(testName(seed.parent_path().filename().string() + "_" + seed.filename().string()), seed);
}

}

int main(int argc, char** argv)
{
    ::testing::InitGoogleTest(&argc, argv);
    for (const auto& target : fuzzreplay::targets())
        registerTarget(target);
    return RUN_ALL_TESTS();
}
