/*
 * Turns a folder and the folders directly inside it into groups of photo and video assets.
 * enumerateGroups posts the work to the main loop, where readGroups lists, sorts and classifies
 * the files and wraps each one kept in a FileAsset. An asset answers for its address, date and
 * path at once, while a thumbnail is decoded on the library's worker queue and handed to a
 * callback. Assets hold that queue weakly, so one that outlives the library still answers a
 * thumbnail request, with null unless it has one of the size asked.
 */
#include "platform/services/FolderPhotoLibrary.h"

#include "platform/base/BackgroundQueue.h"
#include "platform/base/Paths.h"
#include "platform/base/RunLoop.h"
#include "platform/gfx/ImageDecoding.h"
#include "platform/ui/Screen.h"

#include <algorithm>
#include <cctype>
#include <chrono>
#include <cmath>
#include <fstream>

namespace services {

namespace fs = std::filesystem;

namespace {

std::string upper(std::string text)
{
    // The cast matters for bytes above 0x7F, as in UTF-8 names: a negative char passed to toupper
    // is undefined behaviour.
    for (char& c : text)
        c = char(std::toupper(static_cast<unsigned char>(c)));
    return text;
}

bool isVideoName(const fs::path& path)
{
    // Compared in upper case, so "clip.mov" and "CLIP.MOV" both count.
    const std::string type = upper(path.extension().string());
    return type == ".MP4" || type == ".MOV" || type == ".M4V" || type == ".AVI";
}

// Whether the file begins as a picture the decoders read (JPEG or PNG): the first bytes only.
bool looksLikePicture(const fs::path& path)
{
    char head[8] = {};
    std::ifstream in(path, std::ios::binary);
    in.read(head, sizeof head);
    // Only the bytes really read are compared: a file of two bytes gives a view of two, one that
    // cannot be opened gives none, and neither matches.
    const std::string_view bytes(head, size_t(in.gcount()));
    return bytes.starts_with(std::string_view("\xFF\xD8\xFF", 3)) || bytes.starts_with(std::string_view("\x89PNG\r\n\x1A\n", 8));
}

// Must be owned by a shared_ptr, because requestThumbnail calls shared_from_this.
class FileAsset final : public PhotoAsset, public std::enable_shared_from_this<FileAsset> {
public:
    FileAsset(fs::path path, std::string url, Type type, std::optional<base::Date> date, std::weak_ptr<base::BackgroundQueue> worker)
        : m_path(std::move(path))
        , m_url(std::move(url))
        , m_type(type)
        , m_date(date)
        , m_worker(std::move(worker))
    {
    }

    Type type() const override { return m_type; }
    std::shared_ptr<ui::Image> thumbnail() const override { return m_thumbnail; }
    std::optional<base::Date> date() const override { return m_date; }
    std::string url() const override { return m_url; }
    fs::path file() const override { return m_path; }
    std::shared_ptr<ui::Image> fullScreenImage() const override
    {
        const ui::Size screen = ui::Screen::main().bounds().size;
        const double scale = ui::Screen::main().scale();
        // Points become pixels: a screen of 320 by 480 points at scale 2 gives a box of 640 by
        // 960.
        const ui::PixelSize pixels { int(std::lround(screen.width * scale)), int(std::lround(screen.height * scale)) };
        return ui::imageFromFileForBox(m_path, pixels, ui::PixelFit::Fit, scale);
    }

    void requestThumbnail(int pixelSide, std::function<void(std::shared_ptr<ui::Image>)> done) override
    {
        // The kept thumbnail serves only a request for its own pixel width; another size is
        // decoded anew and takes its place. The answer is posted, so done does not run inside this
        // call.
        if (m_thumbnail && m_thumbnail->pixelWidth() == pixelSide) {
            base::RunLoop::main().post([done = std::move(done), thumbnail = m_thumbnail] { done(thumbnail); });
            return;
        }
        // The lock fails once the library has let its queue go. Videos take the same way out,
        // since no frame is decoded for them here.
        auto worker = m_worker.lock();
        if (m_type != Type::Photo || !worker) {
            base::RunLoop::main().post([done = std::move(done)] { done(nullptr); });
            return;
        }
        // The job carries a copy of the path and the callback a weak pointer, so a waiting request
        // does not keep the asset alive. The callback calls done even when the asset is gone or
        // the decoding gave null.
        std::weak_ptr<FileAsset> weak = shared_from_this();
        worker->post<std::shared_ptr<ui::Image>>([path = m_path, pixelSide] { return ui::squareThumbnailFromFile(path, pixelSide, 2.0); },
            [weak, done = std::move(done)](std::shared_ptr<ui::Image> thumbnail) {
                if (auto self = weak.lock(); self && thumbnail)
                    self->m_thumbnail = thumbnail;
                done(std::move(thumbnail));
            });
    }

private:
    fs::path m_path;
    std::string m_url; // the library address
    Type m_type;
    std::optional<base::Date> m_date;
    std::weak_ptr<base::BackgroundQueue> m_worker;
    std::shared_ptr<ui::Image> m_thumbnail; // the one made last
};

std::optional<base::Date> fileDate(const fs::path& path)
{
    std::error_code error;
    const auto written = fs::last_write_time(path, error);
    if (error)
        return std::nullopt;
    // The file clock's epoch is up to the implementation; the system clock counts from 1970, which
    // is what the date holds.
    const auto system = std::chrono::file_clock::to_sys(written);
    return base::Date { std::chrono::duration<double>(system.time_since_epoch()).count() };
}

}

fs::path FolderPhotoLibrary::defaultFolder()
{
    return base::Paths::home() / "Media" / "DCIM";
}

FolderPhotoLibrary::FolderPhotoLibrary(fs::path folder)
    : m_folder(std::move(folder))
    , m_worker(std::make_shared<base::BackgroundQueue>())
{
}

FolderPhotoLibrary::~FolderPhotoLibrary() = default;

std::string FolderPhotoLibrary::assetUrl(const fs::path& folder, const fs::path& file)
{
    // The identity is the path within the library without the file type.
    fs::path identity = file.lexically_relative(folder);
    identity.replace_extension();
    // Drops the dot, so "a.jpg" gives "JPG". Without an extension the string is empty, and
    // substr(1) would throw on it, hence the start at 0.
    const std::string type = upper(file.extension().string().substr(file.has_extension() ? 1 : 0));
    return "assets-library://asset/asset." + type + "?id=" + identity.generic_string() + "&ext=" + type;
}

// The folder's own files come first, even when there are none, and the albums follow; the image
// picker takes the first group for the camera roll. One folder that cannot be listed fails the
// whole reading, and the groups already read are dropped.
std::vector<PhotoGroup> FolderPhotoLibrary::readGroups(std::string& error) const
{
    error.clear();
    std::error_code failure;
    if (!fs::exists(m_folder, failure))
        return {};
    // No value means that the listing failed; an empty folder gives a group without assets.
    auto readFolder = [&](const fs::path& folder, std::string name) -> std::optional<PhotoGroup> {
        std::vector<fs::path> files;
        std::error_code listing;
        for (fs::directory_iterator it(folder, listing), end; !listing && it != end; it.increment(listing)) {
            if (it->is_regular_file())
                files.push_back(it->path());
        }
        if (listing)
            return std::nullopt;
        // A directory is listed in no particular order, so sorting keeps the order of the items
        // the same from one reading to the next.
        std::sort(files.begin(), files.end());
        PhotoGroup group { std::move(name), {} };
        for (const auto& file : files) {
            // The content is asked before the name: a JPEG called "a.mov" is a photo.
            const auto type = looksLikePicture(file) ? PhotoAsset::Type::Photo
                : isVideoName(file)                  ? PhotoAsset::Type::Video
                                                     : PhotoAsset::Type::Unknown;
            if (type == PhotoAsset::Type::Unknown)
                continue;
            group.assets.push_back(std::make_shared<FileAsset>(file, assetUrl(m_folder, file), type, fileDate(file), m_worker));
        }
        return group;
    };

    std::vector<PhotoGroup> groups;
    auto roll = readFolder(m_folder, cameraRollName);
    if (!roll) {
        error = deniedAccessDescription;
        return {};
    }
    groups.push_back(std::move(*roll));
    std::vector<fs::path> albums;
    for (fs::directory_iterator it(m_folder, failure), end; !failure && it != end; it.increment(failure)) {
        if (it->is_directory())
            albums.push_back(it->path());
    }
    std::sort(albums.begin(), albums.end());
    for (const auto& album : albums) {
        auto group = readFolder(album, album.filename().string());
        if (!group) {
            error = deniedAccessDescription;
            return {};
        }
        groups.push_back(std::move(*group));
    }
    return groups;
}

void FolderPhotoLibrary::enumerateGroups(std::function<void(const PhotoGroup*)> group,
    std::function<void(const std::string& description)> failure)
{
    // Holding self keeps the library alive until the posted work has run, even if the caller lets
    // it go at once.
    base::RunLoop::main().post([this, self = shared_from_this(), group = std::move(group), failure = std::move(failure)] {
        std::string error;
        auto groups = readGroups(error);
        if (!error.empty()) {
            if (failure)
                failure(error);
            return;
        }
        if (!group)
            return;
        // The pointers lead into the local vector and are good only during the call; a receiver
        // that wants the items later copies the shared pointers. The null after the last group
        // marks the end, and comes alone for an empty library. After a failure it does not come.
        for (const auto& each : groups)
            group(&each);
        group(nullptr);
    });
}

}
