/*
 * Keeps pictures as files in one folder per user. File operations get that folder from
 * createPostDirectoryPathAction, which looks up the login anew each time, so a change of user
 * sends later calls to another folder. Methods that take a file name pass it through isPlainName
 * before touching a file. File system errors go into a local error_code and surface as false, null
 * or silence.
 */
#include "Community/ImageReaderAndWriter.h"

#include "Model/Entity/LoginUnit.h"
#include "Shell/Base/AccountService.h"
#include "platform/base/AtomicFile.h"
#include "platform/base/Paths.h"
#include "platform/base/Text.h"
#include "platform/gfx/Image.h"

#include <system_error>
#include <vector>

namespace fs = std::filesystem;

namespace {

// The null character is refused too, because a path given to the system ends at the first one and
// would name a different file.
bool isPlainName(std::string_view name)
{
    return !name.empty() && name != "." && name != ".." && name.find('/') == std::string_view::npos
        && name.find('\0') == std::string_view::npos;
}

int32_t activeUid()
{
    auto user = AccountService::shared().loggedInUser();
    return user ? user->uid : 0;
}

}

fs::path ImageReaderAndWriter::createPostDirectoryPathAction()
{
    const fs::path folder = base::Paths::documents() / std::to_string(activeUid());
    std::error_code error;
    // The error is dropped and the path returned all the same; if the folder could not be made,
    // the caller's own file operation fails instead.
    fs::create_directories(folder, error);
    return folder;
}

bool ImageReaderAndWriter::writeImageToDocument_imageName(const std::shared_ptr<ui::Image>& image, std::string_view fileName)
{
    const fs::path folder = createPostDirectoryPathAction();
    if (!image || !isPlainName(fileName))
        return false;
    // An empty encoding counts as a failure, so it never replaces a stored picture with an empty
    // file.
    const std::string png = image->pngData();
    return !png.empty() && base::AtomicFile::write(folder / std::string(fileName), png);
}

std::shared_ptr<ui::Image> ImageReaderAndWriter::readImageFromDocument(std::string_view fileName)
{
    const fs::path folder = createPostDirectoryPathAction();
    if (!isPlainName(fileName))
        return nullptr;
    std::error_code error;
    const fs::path path = folder / std::string(fileName);
    if (!fs::is_regular_file(path, error))
        return nullptr;
    return ui::Image::fromFile(path);
}

void ImageReaderAndWriter::removeAllFilesFromDocumentAction()
{
    const fs::path folder = createPostDirectoryPathAction();
    std::error_code error;
    // The folder itself goes too; the next call that asks for its path makes it again.
    fs::remove_all(folder, error);
}

void ImageReaderAndWriter::removeFilesFromDocumentExcept(const std::set<std::string>& kept)
{
    const fs::path folder = createPostDirectoryPathAction();
    std::error_code error;
    // Paths are gathered first and deleted after the walk, since it is unspecified whether an
    // iterator notices entries removed while it runs.
    std::vector<fs::path> unused;
    for (fs::directory_iterator it(folder, error), end; !error && it != end; it.increment(error)) {
        if (!kept.count(it->path().filename().string()))
            unused.push_back(it->path());
    }
    for (const auto& path : unused)
        fs::remove_all(path, error);
}

void ImageReaderAndWriter::removeFileFromDocument(std::string_view fileName)
{
    if (!isPlainName(fileName))
        return;
    std::error_code error;
    fs::remove(createPostDirectoryPathAction() / std::string(fileName), error);
}

bool ImageReaderAndWriter::fileExistsInDocument(std::string_view fileName)
{
    std::error_code error;
    return isPlainName(fileName) && fs::exists(createPostDirectoryPathAction() / std::string(fileName), error);
}

std::string ImageReaderAndWriter::draftFileName(int32_t uid, std::string_view idName)
{
    // "%" must be escaped before "/". For uid 7, "a/b%" becomes "a/b%25", then "a%2Fb%25", giving
    // "7_a%2Fb%25.png". In the other order "a/b" and "a%2Fb" would both end as "a%252Fb" and share
    // one file.
    const std::string escaped = base::Text::replaceAll(base::Text::replaceAll(idName, "%", "%25"), "/", "%2F");
    return base::Text::format("%d_%s.png", uid, escaped.c_str());
}
