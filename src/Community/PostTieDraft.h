#pragma once

#include <memory>
#include <string>
#include <vector>

class AskCatsEntity;
class ImageEntity;
class PostbarDraftEntity;

// The logged-in user's one unsent question: its texts and category in PostBarSaveInfo, each photo
// a row of AttachInfo and a PNG file in the user's draft folder (ImageReaderAndWriter), named
// after the photo's idName. The composer closes whether or not saving succeeded.
class PostTieDraft {
public:
    // What the composer keeps.
    struct Contents {
        std::string title; // as typed
        std::string content; // as typed
        std::shared_ptr<AskCatsEntity> category; // none: no category
        std::vector<std::shared_ptr<ImageEntity>> photos;
    };
    // Replaces the user's draft with these contents, dated now, so that a failure or a kill at
    // any point leaves one whole draft, the old or the new: first each photo's file (a photo
    // already in the old draft is the same picture, so its file is rewritten whole with it),
    // then all the rows in one transaction, and last the files the new draft does not use. A
    // photo without a picture is left out. False, with the old draft kept and the files written
    // for the new one removed, when a file or a row could not be written.
    [[nodiscard]] static bool save(const Contents& contents);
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
