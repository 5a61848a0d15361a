/*
 * Checks the shared picture cache as two stores, one in memory with a byte limit and one of files
 * on disk. Most tests store a picture, empty or shrink one of the stores, and then see where a
 * lookup still finds it. A lookup that may go to disk also puts what it decodes back into memory,
 * so the order of lookups affects later checks.
 */
#include "platform/ui/ImageCache.h"

#include "platform/base/Paths.h"
#include "support/TestProcess.h"

#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <thread>

using namespace ui;

namespace {

class ImageCacheTest : public ::testing::Test {
protected:
    // One shared cache serves all the tests, and their exact sizes and counts hold only if both
    // stores are empty when a test starts.
    ImageCache& cache() { return ImageCache::shared(); }

    testsupport::TestProcess process;
};

// A square that costs side × side × 4 bytes in memory, so a side of 4 makes 64.
std::shared_ptr<Image> red(double side) { return Image::filled(Color::redColor(), { side, side }); }

}

TEST_F(ImageCacheTest, StoresInMemoryAndOnDiskUnderTheCachesFolder)
{
    auto image = red(4);
    std::string data = image->pngData();
    ASSERT_TRUE(cache().store("http://pics/a.png", image, data));

    EXPECT_EQ(cache().imageFromMemory("http://pics/a.png"), image);
    EXPECT_TRUE(cache().diskImageExists("http://pics/a.png"));
    EXPECT_FALSE(cache().diskImageExists("http://pics/b.png"));
    EXPECT_EQ(cache().diskFolder(), base::Paths::caches() / "ImageCache");
    // The bytes handed to store are the file's contents as they are, so the disk size is exactly
    // their length.
    EXPECT_EQ(cache().diskSize(), data.size());
    EXPECT_EQ(cache().diskCount(), 1u);
    EXPECT_EQ(cache().memoryCost(), 4u * 4 * 4);
}

TEST_F(ImageCacheTest, ReadsTheDiskStoreWhenMemoryWasCleared)
{
    cache().store("http://pics/a.jpg", red(8), red(8)->jpegData(1.0));
    // With memory emptied, the next lookup has to decode the file, and the same object must then
    // be returned from memory.
    cache().clearMemory();
    EXPECT_FALSE(cache().imageFromMemory("http://pics/a.jpg"));
    EXPECT_EQ(cache().memoryCost(), 0u);

    auto fromDisk = cache().imageFromMemoryOrDisk("http://pics/a.jpg");
    ASSERT_TRUE(fromDisk);
    EXPECT_EQ(fromDisk->size(), (Size { 8, 8 }));
    EXPECT_EQ(cache().imageFromMemory("http://pics/a.jpg"), fromDisk); // kept in memory again
    EXPECT_FALSE(cache().imageFromMemoryOrDisk("http://pics/never.jpg"));
}

TEST_F(ImageCacheTest, StoresThePictureAsPngWhenGivenNoFileBytes)
{
    cache().store("key", red(3));
    cache().clearMemory();
    auto image = cache().imageFromMemoryOrDisk("key");
    ASSERT_TRUE(image);
    // PNG is lossless, so the pixel comes back exactly.
    EXPECT_EQ(image->pixelAt(1, 1), (Rgba { 255, 0, 0, 255 }));
}

// Removing one entry takes it from memory and disk together, whereas clearDisk and clearMemory
// each empty one store and leave the other alone.
TEST_F(ImageCacheTest, PurgesOneEntryAndClearsTheRest)
{
    cache().store("one", red(2), red(2)->pngData());
    cache().store("two", red(3), red(3)->pngData());
    uint64_t both = cache().diskSize();

    cache().removeImage("one");
    EXPECT_FALSE(cache().imageFromMemoryOrDisk("one"));
    EXPECT_TRUE(cache().imageFromMemory("two"));
    EXPECT_EQ(cache().diskCount(), 1u);
    EXPECT_LT(cache().diskSize(), both);

    cache().clearDisk();
    EXPECT_EQ(cache().diskSize(), 0u);
    EXPECT_EQ(cache().diskCount(), 0u);
    EXPECT_TRUE(cache().imageFromMemory("two")); // memory is cleared apart
    cache().clearMemory();
    EXPECT_FALSE(cache().imageFromMemoryOrDisk("two"));
    // The store works again after being cleared.
    EXPECT_TRUE(cache().store("three", red(2)));
    EXPECT_TRUE(cache().diskImageExists("three"));
}

TEST_F(ImageCacheTest, DropsAFileThatNoLongerDecodes)
{
    cache().store("broken", red(2), red(2)->pngData());
    std::ofstream(cache().diskPath("broken"), std::ios::binary | std::ios::trunc) << "garbage";
    // Without this the good picture in memory would answer, and the damaged file would never be
    // read.
    cache().clearMemory();
    EXPECT_FALSE(cache().imageFromMemoryOrDisk("broken"));
    EXPECT_FALSE(cache().diskImageExists("broken"));
}

// Three pictures of 64 bytes fill the limit of 192. Looking up a leaves b as the oldest, so
// storing d, which would make 256, drops b and brings the cost back to 192.
TEST_F(ImageCacheTest, MemoryDropsTheLeastRecentlyUsedPicturesOverItsLimit)
{
    cache().setMemoryLimit(3 * 64); // three 4 × 4 pictures
    cache().store("a", red(4));
    cache().store("b", red(4));
    cache().store("c", red(4));
    cache().imageFromMemory("a"); // a is now used more recently than b
    cache().store("d", red(4));

    EXPECT_TRUE(cache().imageFromMemory("a"));
    EXPECT_FALSE(cache().imageFromMemory("b"));
    EXPECT_TRUE(cache().imageFromMemory("c"));
    EXPECT_TRUE(cache().imageFromMemory("d"));
    EXPECT_EQ(cache().memoryCost(), 3u * 64);
    // This comes last because it loads b into the full memory again, which pushes another picture
    // out.
    EXPECT_TRUE(cache().imageFromMemoryOrDisk("b")); // still on disk
}

// Pictures decoded for a view's size are kept under their address, size and fit, count against the
// same budget, and go with their address.
TEST_F(ImageCacheTest, KeepsPicturesDecodedForAViewsSizeUnderTheAddressAndTheSize)
{
    const std::string jpeg = Image::filled(Color::redColor(), { 400, 200 })->jpegData(0.8);
    auto whole = Image::decode(jpeg);
    ASSERT_TRUE(cache().store("p", whole, jpeg));
    cache().clearMemory();

    // To cover 40 × 40, the 400 × 200 picture is scaled by a fifth, giving 80 × 40 with the
    // shorter side filling the box.
    auto small = cache().imageFromMemoryOrDisk("p", { 40, 40 }, PixelFit::Cover);
    ASSERT_TRUE(small);
    EXPECT_EQ(small->pixelWidth(), 80);
    EXPECT_EQ(small->pixelHeight(), 40);
    EXPECT_EQ(cache().imageFromMemory("p", { 40, 40 }, PixelFit::Cover), small);
    EXPECT_FALSE(cache().imageFromMemory("p", { 60, 60 }, PixelFit::Cover));
    EXPECT_FALSE(cache().imageFromMemory("p", { 40, 40 }, PixelFit::Fit)) << "fitted in the same box it is smaller";
    EXPECT_FALSE(cache().imageFromMemory("p")) << "the whole picture was not decoded";
    EXPECT_EQ(cache().memoryCost(), 80u * 40 * 4);

    // The limit is 12,810 bytes, and the 80 × 40 picture takes 12,800 of them. Covering 20 × 20
    // needs at least 40 × 20 pixels, or 3,200 bytes, so both can't stay.
    cache().setMemoryLimit(80 * 40 * 4 + 10);
    ASSERT_TRUE(cache().imageFromMemoryOrDisk("p", { 20, 20 }, PixelFit::Cover));
    EXPECT_FALSE(cache().imageFromMemory("p", { 40, 40 }, PixelFit::Cover)) << "dropped for the newer one";

    cache().removeImage("p");
    EXPECT_FALSE(cache().imageFromMemory("p", { 20, 20 }, PixelFit::Cover));
    EXPECT_EQ(cache().memoryCost(), 0u);
    EXPECT_FALSE(cache().imageFromMemoryOrDisk("p", { 20, 20 }, PixelFit::Cover));
}

TEST_F(ImageCacheTest, LetsGoOfOneAddressInMemoryAtEverySizeAndKeepsItsFile)
{
    const std::string jpeg = Image::filled(Color::redColor(), { 400, 200 })->jpegData(0.8);
    ASSERT_TRUE(cache().store("p", Image::decode(jpeg), jpeg));
    ASSERT_TRUE(cache().imageFromMemoryOrDisk("p", { 40, 40 }, PixelFit::Cover));
    cache().store("q", red(2));

    cache().removeImageFromMemory("p");
    EXPECT_FALSE(cache().imageFromMemory("p"));
    EXPECT_FALSE(cache().imageFromMemory("p", { 40, 40 }, PixelFit::Cover));
    EXPECT_TRUE(cache().imageFromMemory("q"));
    // Only q's 2 × 2 × 4 = 16 bytes are left, so the whole picture of p and its smaller one have
    // both been taken off the total.
    EXPECT_EQ(cache().memoryCost(), 2u * 2 * 4);
    EXPECT_TRUE(cache().diskImageExists("p"));
    EXPECT_TRUE(cache().imageFromMemoryOrDisk("p", { 40, 40 }, PixelFit::Cover)) << "decoded again from its file";
}

// A folder a clear set aside, left by a process that ended before deleting it, still takes the
// disk: the size counts it, and the next start deletes it off the main thread, with no clear.
TEST_F(ImageCacheTest, AClearedFolderAnEarlierProcessLeftCountsUntilTheNextStartDeletesIt)
{
    // The bytes needn't be a picture, as only their number matters: 100 here and 1,000 in the
    // leftover folder add up to 1,100.
    ASSERT_TRUE(cache().store("http://pics/a.png", red(2), std::string(100, 'x')));
    const auto left = base::Paths::caches() / "ImageCache.cleared-1";
    std::filesystem::create_directories(left);
    std::ofstream(left / "picture", std::ios::binary) << std::string(1000, 'y');
    EXPECT_EQ(cache().diskSize(), 1100u);

    process.relaunch(1450086400.0);
    // The deletion runs on another thread, so the size may be 1,100 or 100 at this moment; both
    // leave 100 after dividing by 1,000.
    EXPECT_EQ(cache().diskSize() % 1000, 100u) << "the store, and the folder or none of it";
    // The wait uses real time, since advancing the test's clock wouldn't move the deleting thread
    // along; the limit of 60 s only keeps a failure from hanging.
    const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (std::filesystem::exists(left) && std::chrono::steady_clock::now() < limit)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    EXPECT_FALSE(std::filesystem::exists(left));
    EXPECT_EQ(cache().diskSize(), 100u);

    // A folder this process's clear set aside is empty for the reader at once.
    cache().clearDisk();
    EXPECT_EQ(cache().diskSize(), 0u);
}
