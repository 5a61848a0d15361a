/*
 * Loads the C maths library and calls a function found in it, then checks that a failed load gives
 * an object that reports itself not loaded, states the loader's reason after the name asked for,
 * and finds no symbols.
 */
#include "platform/base/LoadedLibrary.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

using base::LoadedLibrary;

TEST(LoadedLibrary, LoadsALibraryByItsNameAndFindsItsFunctions)
{
    const auto library = LoadedLibrary::load("libm.so.6");
    ASSERT_TRUE(library.isLoaded()) << library.error();
    EXPECT_EQ(library.error(), "");

    auto cosine = library.function<double (*)(double)>("cos");
    ASSERT_NE(cosine, nullptr);
    // The cosine of 0 is exactly 1, so no tolerance is needed.
    EXPECT_EQ(cosine(0.0), 1.0);
    EXPECT_EQ(library.symbol("ferroval_no_such_symbol"), nullptr);
}

TEST(LoadedLibrary, ALibraryThatCannotBeLoadedGivesTheLoadersReason)
{
    const std::filesystem::path folder = ::testing::TempDir();
    const std::string notALibrary = folder / "loaded-library-not-a-library.so";
    // The temporary stream closes at the end of this statement, so the text is on file before the
    // load. Its 14 bytes are fewer than an ELF header has, hence "file too short".
    std::ofstream(notALibrary) << "text, not code";
    struct Case {
        std::string nameOrPath;
        std::string reason;
    };
    const Case cases[] = {
        // Looked for on the library search.
        { "libferroval-no-such-library.so.0", "cannot open shared object file" },
        { folder / "loaded-library-missing.so", "cannot open shared object file" },
        { notALibrary, "file too short" },
    };
    for (const auto& [nameOrPath, reason] : cases) {
        const auto library = LoadedLibrary::load(nameOrPath);
        EXPECT_FALSE(library.isLoaded()) << nameOrPath;
        EXPECT_TRUE(library.error().starts_with(nameOrPath + ": ")) << library.error();
        EXPECT_NE(library.error().find(reason), std::string::npos) << library.error();
        EXPECT_EQ(library.symbol("cos"), nullptr) << nameOrPath;
    }
}
