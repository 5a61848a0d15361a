#pragma once

#include <cstdint>
#include <memory>
#include <string>

namespace ui {
class Image;
}

class PlexoPhotoView;

// The pictures of a gallery, answered by the screen that opens it. Only numberOfPhotos is
// required; the defaults of the others stand for an opener that does not implement them.
class PlexoPhotoBrowserDataSource {
public:
    virtual ~PlexoPhotoBrowserDataSource() = default;

    virtual int64_t numberOfPhotos() = 0;
    // Puts picture i into the page (PlexoPhotoView::setImage or setImageWithURL); by default the
    // page gets imageAtIndex.
    virtual void imageAtIndex_photoView(int64_t index, PlexoPhotoView& page);
    virtual std::shared_ptr<ui::Image> imageAtIndex(int64_t) { return nullptr; }

    // Group mode. A group-mode opener answers the first three; the others are skipped when left
    // at their defaults.
    virtual bool isCollectAction() { return false; }
    virtual bool isGoodAction() { return false; }
    virtual int64_t getCommentNum() { return 0; }
    virtual std::string imageDescriptionAtIndex(int64_t) { return {}; }
    virtual std::string detailBigTitleAtIndex(int64_t) { return {}; }
    virtual void doCommentAction() { }
    virtual void doShareAction() { }
    virtual void doCollectAction() { }
    virtual void doGoodAction() { }
    virtual void pushCommentViewAction() { }
    virtual void makeCommentAction(const std::string&) { }

    // The gallery's delete and export of picture i; by default nothing happens.
    virtual void deleteImageAtIndex(int64_t) { }
    virtual void exportImageAtIndex(int64_t) { }
};
