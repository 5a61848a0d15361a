#include "platform/services/PhotoLibrary.h"

#include "platform/base/ProcessContext.h"
#include "platform/services/FolderPhotoLibrary.h"

namespace services {

std::shared_ptr<PhotoLibrary> PhotoLibrary::shared()
{
    return base::ProcessContext::current().sharedService<PhotoLibrary>([] { return std::make_shared<FolderPhotoLibrary>(); });
}

}
