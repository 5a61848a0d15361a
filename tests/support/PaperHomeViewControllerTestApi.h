/*
 * Gives tests a window onto one paper controller by holding a reference to it and handing out
 * references to its members, apart from the height, which comes back as a number. A read therefore
 * shows what the controller holds at that moment, and the controller must outlive the object made
 * here. Some accessors also let a test change the state, and others only let it look.
 */
#pragma once

#include "Paper/PaperHomeViewController.h"

#include <memory>
#include <string>
#include <vector>

namespace testsupport {

// The printed paper's views and state that only tests reach: the page view and its pages, the
// bottom bar's labels, the pickers, the list form and what is shown of the issue.
//
//     testsupport::PaperHomeViewControllerTestApi inside(*paper);
//     EXPECT_EQ(inside.bannerNumLabel()->text(), "02");
class PaperHomeViewControllerTestApi {
public:
    explicit PaperHomeViewControllerTestApi(PaperHomeViewController& paper)
        : m_paper(paper)
    {
    }

    double paperHeight() const { return m_paper.paperHeight; }
    const std::string& banner() const { return m_paper.banner; }
    // Writable although the method is const: const covers the reference held here, not the
    // controller behind it. showRow() = 2 changes the controller's own field and runs no method of
    // it.
    int& showRow() const { return m_paper.showRow; }
    const std::shared_ptr<ui::ScrollView>& contentScrollView() const { return m_paper.contentScrollView; }
    const std::shared_ptr<RivoRefreshTableHeaderView>& refreshHeaderView() const { return m_paper.refreshHeaderView; }
    // The pointer cannot be replaced through this, but the label behind it can still be changed.
    const std::shared_ptr<ui::Label>& bannerNumLabel() const { return m_paper.bannerNumLabel; }
    const std::shared_ptr<ui::Label>& periodLabel() const { return m_paper.periodLabel; }
    const PaperBottomBar& bottomBar() const { return m_paper.bottomBar; }
    const std::vector<std::shared_ptr<ui::View>>& scrollPages() const { return m_paper.scrollPages; }
    const std::shared_ptr<WaitSingleError>& waitviewrequestfail() const { return m_paper.waitviewrequestfail; }
    const std::shared_ptr<PercentActivityView>& percentActiveView() const { return m_paper.percentActiveView; }
    const std::shared_ptr<ExpectionHandleView>& noContentView() const { return m_paper.noContentView; }
    bool& paperClicked() const { return m_paper.paperClicked; }
    const std::shared_ptr<PaperItemView>& selectView() const { return m_paper.selectView; }
    int& pickerType() const { return m_paper.pickerType; }
    const std::shared_ptr<PaperPickerPanel>& pickers() const { return m_paper.pickers; }
    int& currentType() const { return m_paper.currentType; }
    const std::shared_ptr<PaperListViewController>& paperListVC() const { return m_paper.paperListVC; }

private:
    PaperHomeViewController& m_paper;
};

}
