#pragma once

#include <memory>
#include <string>
#include <vector>

class AskCatsEntity;
class ImageEntity;
class PostbarDraftEntity;

// The logged-in user's one unsent question: its texts and category in PostBarSaveInfo, each photo
// a row of AttachInfo and a PNG file in the user's draft folder (ImageReaderAndWriter). Failed
// statements and file writes are not reported; the composer closes regardless.
class PostTieDraft {
public:
    // What the composer keeps.
    struct Contents {
        std::string title; // as typed
        std::string content; // as typed
        std::shared_ptr<AskCatsEntity> category; // none: no category
        std::vector<std::shared_ptr<ImageEntity>> photos;
    };
    // Replaces nothing: the caller removes the restored draft first. Writes each photo's file and
    // row in order (a failed write does not stop the others), then the texts, dated now.
    static void save(const Contents& contents);
    // Deletes the texts, the photo rows and the user's picture folder.
    static void remove();

    // The stored draft, or none; its photos in stored order, each read back from its file. A
    // photo whose file cannot be read is left out.
    struct Restored {
        std::shared_ptr<PostbarDraftEntity> draft;
        std::shared_ptr<AskCatsEntity> category; // from threadId and threadName; none when empty
        std::vector<std::shared_ptr<ImageEntity>> photos;
    };
    static Restored restore();
};
