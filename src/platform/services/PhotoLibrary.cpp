/*
 * Supplies the default thumbnail request and finds the process context's photo library.
 */
#include "platform/services/PhotoLibrary.h"

#include "platform/base/ProcessContext.h"
#include "platform/base/RunLoop.h"
#include "platform/services/FolderPhotoLibrary.h"

namespace services {

void PhotoAsset::requestThumbnail(int, std::function<void(std::shared_ptr<ui::Image>)> done)
{
    // The picture is fetched now, so the task does not need the asset to be alive.
    base::RunLoop::main().post([done = std::move(done), thumbnail = thumbnail()] { done(thumbnail); });
}

std::shared_ptr<PhotoLibrary> PhotoLibrary::shared()
{
    return base::ProcessContext::current().sharedService<PhotoLibrary>([] { return std::make_shared<FolderPhotoLibrary>(); });
}

}
