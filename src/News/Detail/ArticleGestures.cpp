/*
 * Decides from plain numbers and flags what a gesture on the article does, and leaves the moving
 * of views to the caller. The panel tests tell which neighbour is showing; those answers feed the
 * tap, swipe and short-article functions, which return the steps to carry out in order. An empty
 * list means the gesture does nothing.
 */
#include "News/Detail/ArticleGestures.h"

#include <cmath>

namespace ArticleGestures {

bool handsOnToDragBack(double dx, double pageOffsetX, double screenWidth)
{
    return dx < 0 ? pageOffsetX < screenWidth : pageOffsetX < 10;
}

Bar barForDirection(int direction, double screenHeight)
{
    if (screenHeight > 550)
        return Bar::Keep;
    switch (direction) {
    case 1: return Bar::Show;
    case 2: return Bar::Hide;
    default: return Bar::Keep;
    }
}

bool previousShown(double panelY)
{
    return panelY == 0;
}

bool nextShown(double panelY, double panelHeight, double H, double s)
{
    // Both sides drop their fractions, so a y of 280.4 still matches when H + s is 480 and the
    // height 200.
    return static_cast<int>(panelY) == static_cast<int>(H + s) - static_cast<int>(panelHeight);
}

PullEnd pullEnd(double offsetY, double contentHeight, double frameHeight)
{
    // The top is tested first, so content shorter than the frame counts as Top at offset 0, though
    // it also meets the bottom's test.
    if (offsetY <= 0)
        return PullEnd::Top;
    if (offsetY >= contentHeight - frameHeight)
        return PullEnd::Bottom;
    return PullEnd::None;
}

bool pullBringsPanel(double startY, double endY)
{
    return std::abs(startY - endY) > kPullDistance;
}

Steps afterTap(bool previousIsShown)
{
    return { previousIsShown ? Step::HidePrevious : Step::HideNext };
}

Steps afterSwipeDown(bool previousIsShown, bool nextIsShown, int previousId)
{
    Steps steps;
    if (nextIsShown)
        steps.push_back(Step::HideNext);
    // Without a previous article (id 0) there is nothing to open, so the panel is put away
    // instead.
    if (previousIsShown)
        steps.push_back(previousId != 0 ? Step::OpenPrevious : Step::HidePrevious);
    return steps;
}

Steps afterSwipeUp(bool previousIsShown, bool nextIsShown, int nextId)
{
    Steps steps;
    if (previousIsShown)
        steps.push_back(Step::HidePrevious);
    if (nextIsShown)
        steps.push_back(nextId != 0 ? Step::OpenNext : Step::HideNext);
    return steps;
}

bool isShortArticle(double contentHeight, double frameHeight)
{
    return contentHeight <= frameHeight;
}

Steps afterShortArticleDrag(double dy, bool previousIsShown, bool nextIsShown, bool commentPanelOpen)
{
    if (commentPanelOpen)
        return {};
    if (dy > kShortDragDistance)
        return { !previousIsShown && nextIsShown ? Step::HideNext : Step::ShowPrevious };
    // With neither panel shown, or the next one already up, an upward drag asks for the next; with
    // only the previous shown it just puts that away.
    if (dy < -kShortDragDistance)
        return { nextIsShown || !previousIsShown ? Step::ShowNext : Step::HidePrevious };
    return {};
}

}
