/*
 * Turns the composer's contents into database rows plus picture files on disk, and turns them
 * back. Saving writes the files first, swaps the rows in one transaction and clears leftover files
 * last; restoring reads the rows and then looks up a file for each photo row. Both directions ask
 * for the file name with the logged-in uid and the photo's idName, so those two must not change in
 * between.
 */
#include "Community/PostTieDraft.h"

#include "Community/ImageReaderAndWriter.h"
#include "Model/DB/DataBaseOperations.h"
#include "Model/Entity/AskCatsEntity.h"
#include "Model/Entity/ImageEntity.h"
#include "Model/Entity/LoginUnit.h"
#include "Model/Entity/PostbarDraftEntity.h"
#include "Model/Util/DataTime.h"
#include "Shell/Base/AccountService.h"

#include <set>
#include <string>
#include <vector>

namespace {

int32_t activeUid()
{
    auto user = AccountService::shared().loggedInUser();
    return user ? user->uid : 0;
}

}

bool PostTieDraft::save(const Contents& contents)
{
    auto& db = DataBaseOperations::shareInst();
    const int32_t uid = activeUid();

    std::vector<std::shared_ptr<ImageEntity>> photos;
    std::set<std::string> used; // the files of the new draft
    std::set<std::string> added; // the files the folder did not hold before
    bool written = true;
    for (const auto& photo : contents.photos) {
        if (!photo || !photo->orinalImage)
            continue;
        const std::string name = ImageReaderAndWriter::draftFileName(uid, photo->idName);
        // Looked up before the write, since afterwards the file exists either way. A name goes
        // into `added` even if its write then fails, so a half-made file is removed too, while
        // files the folder already held stay out of the set.
        if (!used.count(name) && !ImageReaderAndWriter::fileExistsInDocument(name))
            added.insert(name);
        if (!ImageReaderAndWriter::writeImageToDocument_imageName(photo->orinalImage, name)) {
            written = false;
            break;
        }
        used.insert(name);
        photos.push_back(photo);
    }

    PostbarDraftEntity draft;
    draft.pbDrafid = DataTime::getFullStringFromDate(base::Date::now());
    draft.title = contents.title;
    draft.content = contents.content;
    if (contents.category) {
        draft.threadId = contents.category->catid;
        draft.threadName = contents.category->catname;
    }
    // A failed file skips the transaction altogether, so the old rows are not touched; a false
    // from the lambda reports a failed row.
    const bool stored = written && db.inTransaction([&](SqlDatabase&) {
        if (!db.clearPostBarAttachSaveInfo())
            return false;
        for (const auto& photo : photos) {
            if (!db.addNewPostBarAttachSaveInfo(*photo))
                return false;
        }
        return db.addNewPostBarSaveInfo(draft);
    });

    if (stored) {
        ImageReaderAndWriter::removeFilesFromDocumentExcept(used);
    } else {
        // The old rows stand: only the files made for the new draft go.
        for (const auto& name : added)
            ImageReaderAndWriter::removeFileFromDocument(name);
    }
    return stored;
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
    // Without the text row the photo rows are not looked at.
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
        // One file is kept per photo, so the same image serves as full picture and thumbnail.
        photo->orinalImage = image;
        photo->thumImage = image;
        photo->isChoose = true;
        restored.photos.push_back(std::move(photo));
    }
    return restored;
}
