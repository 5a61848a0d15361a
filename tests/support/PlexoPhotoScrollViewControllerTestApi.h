/*
 * Reads the inside of one gallery through a reference the object does not own, so the gallery has
 * to outlive it. The two plain values, showTools and topTitleHeight, are copied out at the call,
 * while the views and buttons come back as references to the gallery's own pointers. No accessor
 * lets a test replace a member.
 */
#pragma once

#include "Views/PlexoPhotoScrollViewController.h"

#include <memory>
#include <vector>

namespace testsupport {

// The gallery's chrome and state that only tests read: the title panel, the description sheet,
// the action bar and whether the tools show.
//
//     testsupport::PlexoPhotoScrollViewControllerTestApi inside(*gallery);
//     EXPECT_EQ(inside.pageLabel()->text(), "2/5");
class PlexoPhotoScrollViewControllerTestApi {
public:
    explicit PlexoPhotoScrollViewControllerTestApi(PlexoPhotoScrollViewController& gallery)
        : m_gallery(gallery)
    {
    }

    const std::shared_ptr<ui::Button>& closeButton() const { return m_gallery.m_closeButton; }
    // A copy, so call it again after an action that may switch the tools; a saved bool keeps the
    // old answer.
    bool showTools() const { return m_gallery.m_showTools; }
    double topTitleHeight() const { return m_gallery.m_topTitleHeight; }
    const std::shared_ptr<ui::View>& toolsView() const { return m_gallery.m_toolsView; }
    const std::shared_ptr<ui::View>& downloadView() const { return m_gallery.m_downloadView; }
    const std::shared_ptr<ui::View>& aboutBgView() const { return m_gallery.m_aboutBgView; }
    const std::shared_ptr<ui::Label>& descLabel() const { return m_gallery.m_descLabel; }
    const std::shared_ptr<ui::Label>& pageLabel() const { return m_gallery.m_pageLabel; }
    const std::shared_ptr<ui::Label>& onlyPageLabel() const { return m_gallery.m_onlyPageLabel; }
    const std::shared_ptr<ui::Label>& commentNumLabel() const { return m_gallery.m_commentNumLabel; }
    const std::shared_ptr<ui::Button>& collectButton() const { return m_gallery.m_collectButton; }
    const std::shared_ptr<ui::Button>& goodButton() const { return m_gallery.m_goodButton; }
    // Refers to the gallery's own vector, so an iterator taken from it does not survive the
    // gallery refilling it.
    const std::vector<std::shared_ptr<ui::Button>>& toolButtons() const { return m_gallery.m_toolButtons; }
    const std::shared_ptr<ui::Button>& commentLinkButton() const { return m_gallery.m_commentLinkButton; }

private:
    PlexoPhotoScrollViewController& m_gallery;
};

}
