// The walk's steps through the article screen: a news article of the demo server opened on the
// home stack, then a printed-paper article with its picture rows.
#include "app/Walk.h"

#include "Model/Entity/NewsDetailUnit.h"
#include "Model/Request/HttpNewsDetail.h"
#include "News/Detail/NewsDetailViewController.h"
#include "platform/base/Text.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/TableView.h"

Walk::Result Walk::openArticle(Step& step, const char* id, bool paper)
{
    auto navigation = homeNavigation();
    if (!navigation) {
        step.shown = "no home screen";
        return Result::Failed;
    }
    navigation->popToRootViewControllerAnimated(false);
    auto screen = std::make_shared<NewsDetailViewController>();
    screen->strId = id;
    screen->funcString = paper ? "paper" : "news";
    if (paper) {
        screen->showPaper = true;
        screen->paperTime = "2016-03-05";
        screen->paperbanci = "A01";
    }
    screen->setHidesBottomBarWhenPushed(true);
    navigation->pushViewController(screen, false);
    const bool shown = waitFor([screen] {
        return screen->ndUnit() && screen->loader()->request()->fromServer && screen->tableview->numberOfSections() > 0;
    });
    if (!shown) {
        step.shown = "no article from the server";
        return Result::Failed;
    }
    int rows = 0;
    for (int section = 0; section < screen->tableview->numberOfSections(); ++section)
        rows += screen->tableview->numberOfRowsInSection(section);
    step.shown = base::Text::format("%s, %d sections, %d rows", screen->ndUnit()->title.c_str(),
        screen->tableview->numberOfSections(), rows);
    return Result::Passed;
}

Walk::Result Walk::article(Step& step)
{
    return openArticle(step, "1001", false);
}

Walk::Result Walk::paperArticle(Step& step)
{
    return openArticle(step, "1001", true);
}
