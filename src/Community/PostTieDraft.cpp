#include "Community/PostTieDraft.h"

#include "Community/ImageReaderAndWriter.h"
#include "Model/DB/DataBaseOperations.h"
#include "Model/Entity/AskCatsEntity.h"
#include "Model/Entity/ImageEntity.h"
#include "Model/Entity/LoginUnit.h"
#include "Model/Entity/PostbarDraftEntity.h"
#include "Model/Request/LoginHttp.h"
#include "Model/Util/DataTime.h"

namespace {

int32_t activeUid()
{
    auto user = LoginHttp::getActiveUser();
    return user ? user->uid : 0;
}

}

void PostTieDraft::save(const Contents& contents)
{
    auto& db = DataBaseOperations::shareInst();
    const int32_t uid = activeUid();
    for (const auto& photo : contents.photos) {
        if (!photo)
            continue;
        (void)ImageReaderAndWriter::writeImageToDocument_imageName(photo->orinalImage, ImageReaderAndWriter::draftFileName(uid, photo->idName));
        (void)db.addNewPostBarAttachSaveInfo(*photo);
    }
    PostbarDraftEntity draft;
    draft.pbDrafid = DataTime::getFullStringFromDate(base::Date::now());
    draft.title = contents.title;
    draft.content = contents.content;
    if (contents.category) {
        draft.threadId = contents.category->catid;
        draft.threadName = contents.category->catname;
    }
    (void)db.addNewPostBarSaveInfo(draft);
}

void PostTieDraft::remove()
{
    auto& db = DataBaseOperations::shareInst();
    (void)db.deletePostBarSaveInfo();
    (void)db.clearPostBarAttachSaveInfo();
    ImageReaderAndWriter::removeAllFilesFromDocumentAction();
}

PostTieDraft::Restored PostTieDraft::restore()
{
    auto& db = DataBaseOperations::shareInst();
    Restored restored;
    restored.draft = db.getPostBarSaveInfo();
    if (!restored.draft)
        return restored;
    if (!restored.draft->threadId.empty()) {
        restored.category = std::make_shared<AskCatsEntity>();
        restored.category->catid = restored.draft->threadId;
        restored.category->catname = restored.draft->threadName;
    }
    const int32_t uid = activeUid();
    for (auto& photo : db.getPostBarAttachSaveInfo()) {
        auto image = ImageReaderAndWriter::readImageFromDocument(ImageReaderAndWriter::draftFileName(uid, photo->idName));
        if (!image)
            continue;
        photo->orinalImage = image;
        photo->thumImage = image;
        photo->isChoose = true;
        restored.photos.push_back(std::move(photo));
    }
    return restored;
}
