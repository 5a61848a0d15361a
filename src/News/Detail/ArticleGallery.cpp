#include "News/Detail/ArticleGallery.h"

#include "Model/Entity/NewsDetailUnit.h"
#include "Model/Entity/PaperContentImageEntity.h"
#include "Views/GalleryZoom.h"
#include "Views/PlexoPhotoView.h"
#include "platform/base/RunLoop.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/ViewController.h"

#include <nlohmann/json.hpp>

#include <algorithm>

namespace {

// A text field of a picture-group entry; "" when it is missing or not a text.
std::string entryText(const nlohmann::json& entry, const char* key)
{
    return entry.is_object() && entry.contains(key) && entry[key].is_string() ? entry[key].get<std::string>() : "";
}

}

std::shared_ptr<ArticleGallery> ArticleGallery::create(Screen& screen, std::weak_ptr<ui::ViewController> opener)
{
    return std::shared_ptr<ArticleGallery>(new ArticleGallery(screen, std::move(opener)));
}

ArticleGallery::ArticleGallery(Screen& screen, std::weak_ptr<ui::ViewController> opener)
    : m_screen(screen)
    , m_opener(std::move(opener))
{
}

// --- Plain mode ---

void ArticleGallery::zoomIn(const std::shared_ptr<ui::ImageView>& picture, bool keepContentMode, int64_t start)
{
    GalleryZoom::zoomIn(picture, keepContentMode, [weak = weak_from_this(), start] {
        auto self = weak.lock();
        auto opener = self ? self->m_opener.lock() : nullptr;
        auto navigation = opener ? opener->navigationController() : nullptr;
        if (!navigation)
            return;
        auto gallery = PlexoPhotoScrollViewController::initWithDataSource_andStartWithPhotoAtIndex(self, static_cast<uint64_t>(start));
        gallery->delegate = self;
        GalleryZoom::push(navigation, gallery);
    });
}

void ArticleGallery::photoDidClicked_photoIndex_fakeImgView(PlexoPhotoScrollViewController& gallery, int32_t index,
    const std::shared_ptr<ui::ImageView>& fakeImgView)
{
    if (m_groupMode)
        return;
    // A printed-paper article has no body picture: the picture shrinks to the window's corner.
    GalleryZoom::close(gallery, fakeImgView, m_screen.bodyPicture(index));
}

// --- Picture-group mode ---

void ArticleGallery::showGroup()
{
    m_groupMode = true;
    if (m_groupGallery) {
        m_groupGallery->reloadDataAction();
        return;
    }
    auto opener = m_opener.lock();
    auto navigation = opener ? opener->navigationController() : nullptr;
    if (!navigation)
        return;
    // A stored copy is drawn while the article is itself being pushed, before its view is in the
    // window: the gallery goes on top once that push has ended, or it is lost under the article.
    if (!opener->view()->window()) {
        std::weak_ptr<ArticleGallery> weak = weak_from_this();
        base::RunLoop::main().after(0, [weak] {
            auto self = weak.lock();
            auto later = self ? self->m_opener.lock() : nullptr;
            if (later && later->view()->window())
                self->showGroup();
        });
        return;
    }
    m_groupGallery = PlexoPhotoScrollViewController::initWithDataSource_andStartWithPhotoAtIndex(shared_from_this(), 0);
    m_groupGallery->delegate = weak_from_this();
    m_groupGallery->showGroupPic = true;
    m_groupGallery->setHidesBottomBarWhenPushed(true);
    navigation->pushViewController(m_groupGallery, false);
}

bool ArticleGallery::showCollected(bool collected)
{
    if (!m_groupMode || !m_groupGallery)
        return false;
    m_groupGallery->resetCollectAction(collected);
    return true;
}

bool ArticleGallery::showLiked(bool liked)
{
    if (!m_groupMode || !m_groupGallery)
        return false;
    m_groupGallery->resetGoodAction(liked);
    return true;
}

bool ArticleGallery::showCommentCount(int64_t count)
{
    if (!m_groupMode || !m_groupGallery)
        return false;
    m_groupGallery->setCommentNumAction(count);
    return true;
}

bool ArticleGallery::clearCommentDraft()
{
    if (!m_groupMode || !m_groupGallery)
        return false;
    m_groupGallery->clearCommentContentAction();
    return true;
}

bool ArticleGallery::showCommentPanel()
{
    if (!m_groupMode || !m_groupGallery || !m_groupGallery->navigationController())
        return false;
    m_groupGallery->showCommentViewAction();
    return true;
}

void ArticleGallery::doCommentAction()
{
    // An article that asks for a login to comment goes through the article's login, which opens
    // the panel at once for a logged-in reader (and after a login): the gallery's, through
    // showCommentPanel, rather than the article's beneath it.
    auto article = m_screen.shownArticle();
    if (article && article->cmtlogin != 0)
        m_screen.login();
    else if (m_groupGallery)
        m_groupGallery->showCommentViewAction();
}

// --- The pictures and their texts ---

int64_t ArticleGallery::numberOfPhotos()
{
    auto article = m_screen.shownArticle();
    if (!article)
        return 0;
    return static_cast<int64_t>(m_groupMode ? article->picsgroup.size() : article->imgs.size());
}

void ArticleGallery::imageAtIndex_photoView(int64_t index, PlexoPhotoView& page)
{
    auto article = m_screen.shownArticle();
    if (!article || index < 0 || index >= numberOfPhotos())
        return;
    const auto at = static_cast<size_t>(index);
    if (m_groupMode) {
        page.setImageWithURL(entryText(article->picsgroup[at], "url"));
        return;
    }
    const auto& image = article->imgs[at];
    if (const auto* address = std::get_if<std::string>(&image))
        page.setImageWithURL(*address);
    else if (const auto& record = std::get<std::shared_ptr<PaperContentImageEntity>>(image))
        page.setImageWithURL(record->urlString);
}

std::string ArticleGallery::imageDescriptionAtIndex(int64_t index)
{
    auto article = m_screen.shownArticle();
    if (!m_groupMode || !article || article->picsgroup.empty())
        return {};
    const auto last = static_cast<int64_t>(article->picsgroup.size()) - 1;
    return entryText(article->picsgroup[static_cast<size_t>(std::clamp<int64_t>(index, 0, last))], "alt");
}

std::string ArticleGallery::detailBigTitleAtIndex(int64_t)
{
    auto article = m_screen.shownArticle();
    return m_groupMode && article ? article->title : std::string();
}

int64_t ArticleGallery::getCommentNum()
{
    auto article = m_screen.shownArticle();
    return article ? article->cmtnum : 0;
}
