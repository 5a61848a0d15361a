#include "platform/services/FolderPhotoLibrary.h"

#include "platform/base/Paths.h"
#include "platform/base/RunLoop.h"
#include "platform/ui/Screen.h"

#include <algorithm>
#include <cctype>
#include <chrono>
#include <map>

namespace services {

namespace fs = std::filesystem;

namespace {

std::string upper(std::string text)
{
    for (char& c : text)
        c = char(std::toupper(static_cast<unsigned char>(c)));
    return text;
}

bool isVideoName(const fs::path& path)
{
    const std::string type = upper(path.extension().string());
    return type == ".MP4" || type == ".MOV" || type == ".M4V" || type == ".AVI";
}

// The middle square of the picture, made thumbnailSide points wide at two pixels a point.
std::shared_ptr<ui::Image> squareThumbnail(const ui::Image& picture)
{
    const int side = std::min(picture.pixelWidth(), picture.pixelHeight());
    auto square = picture.cropped({ double(picture.pixelWidth() - side) / 2, double(picture.pixelHeight() - side) / 2,
        double(side), double(side) });
    if (!square)
        return nullptr;
    const double points = FolderPhotoLibrary::thumbnailSide;
    return square->resized({ points, points }, 2.0);
}

class FileAsset final : public PhotoAsset {
public:
    FileAsset(fs::path path, Type type, std::shared_ptr<ui::Image> thumbnail, std::optional<base::Date> date)
        : m_path(std::move(path))
        , m_type(type)
        , m_thumbnail(std::move(thumbnail))
        , m_date(date)
    {
    }

    Type type() const override { return m_type; }
    std::shared_ptr<ui::Image> thumbnail() const override { return m_thumbnail; }
    std::optional<base::Date> date() const override { return m_date; }
    std::string url() const override
    {
        const std::string type = upper(m_path.extension().string().substr(m_path.has_extension() ? 1 : 0));
        return "assets-library://asset/asset." + type + "?id=" + m_path.stem().string() + "&ext=" + type;
    }
    std::shared_ptr<ui::Image> fullScreenImage() const override
    {
        auto picture = ui::Image::fromFile(m_path);
        if (!picture)
            return nullptr;
        const ui::Size screen = ui::Screen::main().bounds().size;
        const double scale = ui::Screen::main().scale();
        const ui::Size pixels { screen.width * scale, screen.height * scale };
        const double fit = std::min({ 1.0, pixels.width / picture->pixelWidth(), pixels.height / picture->pixelHeight() });
        const ui::Size size { picture->pixelWidth() * fit / scale, picture->pixelHeight() * fit / scale };
        return picture->resized(size, scale);
    }

private:
    fs::path m_path;
    Type m_type;
    std::shared_ptr<ui::Image> m_thumbnail;
    std::optional<base::Date> m_date;
};

std::optional<base::Date> fileDate(const fs::path& path)
{
    std::error_code error;
    const auto written = fs::last_write_time(path, error);
    if (error)
        return std::nullopt;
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
{
}

std::vector<PhotoGroup> FolderPhotoLibrary::readGroups(std::string& error) const
{
    error.clear();
    std::error_code failure;
    if (!fs::exists(m_folder, failure))
        return {};
    std::map<std::string, std::shared_ptr<PhotoAsset>> byName; // one item per file name
    auto readFolder = [&](const fs::path& folder, std::string name) -> std::optional<PhotoGroup> {
        std::vector<fs::path> files;
        std::error_code listing;
        for (fs::directory_iterator it(folder, listing), end; !listing && it != end; it.increment(listing)) {
            if (it->is_regular_file())
                files.push_back(it->path());
        }
        if (listing)
            return std::nullopt;
        std::sort(files.begin(), files.end());
        PhotoGroup group { std::move(name), {} };
        for (const auto& file : files) {
            auto& asset = byName[file.filename().string()];
            if (!asset) {
                auto picture = ui::Image::fromFile(file);
                const auto type = picture ? PhotoAsset::Type::Photo : isVideoName(file) ? PhotoAsset::Type::Video : PhotoAsset::Type::Unknown;
                if (type == PhotoAsset::Type::Unknown) {
                    byName.erase(file.filename().string());
                    continue;
                }
                asset = std::make_shared<FileAsset>(file, type, picture ? squareThumbnail(*picture) : nullptr, fileDate(file));
            }
            group.assets.push_back(asset);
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
        for (const auto& each : groups)
            group(&each);
        group(nullptr);
    });
}

}
