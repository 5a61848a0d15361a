/*
 * Stores pictures and movies as numbered files in one folder and posts each outcome to the main
 * run loop. Both saves turn their input into bytes, then addItem() chooses the number and writes
 * the file. The number is worked out from the folder on each save, so the object keeps no counter.
 */
#include "platform/services/PhotoAlbum.h"

#include "platform/services/FolderPhotoLibrary.h"

#include "platform/base/AtomicFile.h"
#include "platform/base/Paths.h"
#include "platform/base/ProcessContext.h"
#include "platform/base/RunLoop.h"
#include "platform/base/Text.h"
#include "platform/gfx/Image.h"

#include <algorithm>
#include <cctype>
#include <fstream>
#include <iterator>
#include <system_error>

namespace services {

namespace fs = std::filesystem;

namespace {

constexpr std::string_view kPrefix = "IMG_";

// The number of an album file "IMG_0012.JPG", or 0 for any other name.
int itemNumber(const fs::path& path)
{
    const std::string stem = path.stem().string();
    if (stem.size() <= kPrefix.size() || stem.compare(0, kPrefix.size(), kPrefix) != 0)
        return 0;
    // "IMG_0012" runs through 0, 0, 1 and 12; "IMG_0000" ends at 0 and so does not count as an
    // item.
    int number = 0;
    for (size_t i = kPrefix.size(); i < stem.size(); ++i) {
        // The bound is tested before the next digit goes in: at most 99,999,999 passes, which
        // grows to 999,999,999 at most and still fits a 32-bit int.
        if (!std::isdigit(static_cast<unsigned char>(stem[i])) || number > 99'999'999)
            return 0;
        number = number * 10 + (stem[i] - '0');
    }
    return number;
}

void answerLater(PhotoAlbum::Completion completion, int error)
{
    if (completion)
        base::RunLoop::main().post([completion = std::move(completion), error] { completion(error); });
}

}

void PhotoAlbum::saveImage(std::shared_ptr<ui::Image> image, Completion completion)
{
    // The wrapper itself is never empty, so an empty `completion` has to be caught inside it.
    saveImage(std::move(image), SaveCompletion([completion = std::move(completion)](int error, const std::string&) {
        if (completion)
            completion(error);
    }));
}

PhotoAlbum& PhotoAlbum::shared()
{
    return base::ProcessContext::current().service<PhotoAlbum>([] { return std::make_shared<FolderPhotoAlbum>(); });
}

fs::path FolderPhotoAlbum::defaultFolder()
{
    return FolderPhotoLibrary::defaultFolder();
}

FolderPhotoAlbum::FolderPhotoAlbum(fs::path folder)
    : m_folder(std::move(folder))
{
    base::AtomicFile::removeLeftoversIn(m_folder);
}

std::vector<fs::path> FolderPhotoAlbum::items() const
{
    std::vector<fs::path> found;
    std::error_code error;
    // With the error_code forms a missing or unreadable folder gives an empty list instead of an
    // exception.
    for (fs::directory_iterator it(m_folder, error), end; !error && it != end; it.increment(error)) {
        if (itemNumber(it->path()) > 0)
            found.push_back(it->path());
    }
    // Directory order is unspecified, and addItem() relies on the last entry having the highest
    // number. Comparing numbers puts IMG_10000 after IMG_9999, which comparing names would not.
    std::sort(found.begin(), found.end(), [](const fs::path& a, const fs::path& b) { return itemNumber(a) < itemNumber(b); });
    return found;
}

int FolderPhotoAlbum::addItem(std::string_view bytes, std::string_view extension, fs::path* written)
{
    const auto existing = items();
    // Pictures and movies share one sequence and gaps stay open: after 1, 2 and 7 comes 8.
    const int next = existing.empty() ? 1 : itemNumber(existing.back()) + 1;
    // The lengths are passed along because a string_view need not end in a null character; %04d
    // pads 12 to 0012 and leaves 10000 whole.
    const fs::path path = m_folder / base::Text::format("%.*s%04d.%.*s", int(kPrefix.size()), kPrefix.data(), next,
                                         int(extension.size()), extension.data());
    if (!base::AtomicFile::write(path, bytes))
        return WriteFailed;
    if (written)
        *written = path;
    return 0;
}

void FolderPhotoAlbum::saveImage(std::shared_ptr<ui::Image> image, SaveCompletion completion)
{
    int error = NoItem;
    fs::path written;
    if (image) {
        const std::string jpeg = image->jpegData(jpegQuality);
        error = jpeg.empty() ? WriteFailed : addItem(jpeg, "JPG", &written);
    }
    // Worked out before posting, so the task does not need the album to be alive.
    std::string address = error == 0 ? FolderPhotoLibrary::assetUrl(m_folder, written) : std::string();
    if (completion)
        base::RunLoop::main().post([completion = std::move(completion), error, address = std::move(address)] { completion(error, address); });
}

void FolderPhotoAlbum::saveVideoAtPath(const fs::path& path, Completion completion)
{
    int error = NoItem;
    std::ifstream in(path, std::ios::binary);
    // Opening a directory can succeed on some platforms, hence the second test.
    if (in && fs::is_regular_file(path)) {
        const std::string bytes { std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>() };
        std::string extension = path.extension().string();
        // "clip.mov" gives ".mov", then "mov", then "MOV"; a name without an extension is stored
        // as MOV.
        if (!extension.empty())
            extension.erase(0, 1);
        for (char& c : extension)
            c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        error = addItem(bytes, extension.empty() ? "MOV" : extension);
    }
    answerLater(std::move(completion), error);
}

}
