#pragma once

#include "Views/PlexoPhotoScrollViewController.h"

#include <cstdint>
#include <memory>
#include <string>

class NewsDetailUnit;

namespace ui {
class ImageView;
class ViewController;
}

// Between the article screen and the picture gallery. A body or printed-paper picture zooms up
// into a plain gallery and, closed, back onto its place; a picture-group article is read in the
// group gallery, whose bar and comment panel act on the article through the screen. The gallery's
// pictures and texts come from here: the group's "url" and "alt" entries and the article title,
// or the article's pictures without texts.
//
// The article screen owns one; galleries hold it weakly, as their data source and delegate.
class ArticleGallery : public PlexoPhotoBrowserDataSource
    , public PlexoPhotoScrollViewControllerDelegate
    , public std::enable_shared_from_this<ArticleGallery> {
public:
    // What the galleries ask of the article.
    class Screen {
    public:
        virtual ~Screen() = default;
        // The article on screen; null before the first reply.
        virtual std::shared_ptr<NewsDetailUnit> shownArticle() const = 0;
        // The body picture of this index, to zoom back onto.
        virtual std::shared_ptr<ui::ImageView> bodyPicture(int64_t /*index*/) const { return nullptr; }
        // The group gallery's bar and comment panel.
        virtual bool isCollectOrNot() { return false; }
        virtual bool isSetGoodOrNot() const { return false; }
        virtual void collect() { }
        virtual void share() { }
        virtual void goodAction() { }
        // The article asks for a login before a comment: the login first.
        virtual void login() { }
        virtual void sendComment(const std::string& /*text*/) { }
        // The article's comment page, pushed over the group gallery.
        virtual void pushCommentPage() { }
    };

    // `opener` is the screen the galleries are pushed over.
    static std::shared_ptr<ArticleGallery> create(Screen& screen, std::weak_ptr<ui::ViewController> opener);

    // A copy of `picture` grows from its place to the whole window over a black cover, then a
    // plain gallery opens at `start` with the drag-back off. `keepContentMode` starts the copy
    // with the picture's own content mode.
    void zoomIn(const std::shared_ptr<ui::ImageView>& picture, bool keepContentMode, int64_t start);

    // A picture-group article: the group gallery opens, or reloads when it is open already. A
    // stored copy drawn while the article is still being pushed opens it once that push ends.
    void showGroup();
    bool groupMode() const { return m_groupMode; }
    const std::shared_ptr<PlexoPhotoScrollViewController>& groupGallery() const { return m_groupGallery; }
    // In picture-group mode the group gallery shows the change (and these answer true); otherwise
    // the article shows it itself.
    bool showCollected(bool collected);
    bool showLiked(bool liked);
    bool showCommentCount(int64_t count);
    bool clearCommentDraft();
    // The comment panel: the group gallery's own while the gallery is on the stack.
    bool showCommentPanel();

    // PlexoPhotoBrowserDataSource
    int64_t numberOfPhotos() override;
    void imageAtIndex_photoView(int64_t index, PlexoPhotoView& page) override;
    std::string imageDescriptionAtIndex(int64_t index) override;
    std::string detailBigTitleAtIndex(int64_t index) override;
    int64_t getCommentNum() override;
    bool isCollectAction() override { return m_screen.isCollectOrNot(); }
    bool isGoodAction() override { return m_screen.isSetGoodOrNot(); }
    void doCollectAction() override { m_screen.collect(); }
    void doShareAction() override { m_screen.share(); }
    void doGoodAction() override { m_screen.goodAction(); }
    void doCommentAction() override;
    void makeCommentAction(const std::string& text) override { m_screen.sendComment(text); }
    void pushCommentViewAction() override { m_screen.pushCommentPage(); }

    // PlexoPhotoScrollViewControllerDelegate: a plain gallery closes onto the body picture of
    // `index`; a group gallery leaves by itself.
    void photoDidClicked_photoIndex_fakeImgView(PlexoPhotoScrollViewController& gallery, int32_t index,
        const std::shared_ptr<ui::ImageView>& fakeImgView) override;

private:
    ArticleGallery(Screen& screen, std::weak_ptr<ui::ViewController> opener);

    Screen& m_screen;
    std::weak_ptr<ui::ViewController> m_opener;
    bool m_groupMode = false;
    std::shared_ptr<PlexoPhotoScrollViewController> m_groupGallery;
};
