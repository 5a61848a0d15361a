#pragma once

#include <vector>

// What the article screen's gestures decide, without views: the hand-off of a page drag to the
// navigation container's drag-back, hiding the tool bar while reading, the neighbour panels'
// "shown" tests and what pulls, taps, swipes and short-article drags do with them.
namespace ArticleGestures {

// A page drag of dx (current x - start x) is handed to the drag-back: leftwards while the article
// page shows (offset below the screen width), rightwards only at its left edge (offset below 10).
bool handsOnToDragBack(double dx, double pageOffsetX, double screenWidth);

enum class Bar { Keep, Show, Hide };
// The table's scroll direction (1 reading backwards, 2 reading on, 0 none) on a screen of that
// height: only screens of 550 pt or less move the bar.
Bar barForDirection(int direction, double screenHeight);

// The previous panel is shown at y 0; the next one when its y (as an integer) equals
// H + s - its height (as an integer), H the application frame's height, s the status strip.
bool previousShown(double panelY);
bool nextShown(double panelY, double panelHeight, double H, double s);

enum class PullEnd { None, Top, Bottom };
// Which end of the table a pull is past.
PullEnd pullEnd(double offsetY, double contentHeight, double frameHeight);
// A pull from startY that ended at endY brings in its panel only when longer than 100 pt.
bool pullBringsPanel(double startY, double endY);
constexpr double kPullDistance = 100;

enum class Step { HidePrevious, HideNext, ShowPrevious, ShowNext, OpenPrevious, OpenNext };
using Steps = std::vector<Step>;

// What the dimming view's gestures do, in order, with the panels' state and the neighbours' ids
// (0: none).
Steps afterTap(bool previousIsShown);
Steps afterSwipeDown(bool previousIsShown, bool nextIsShown, int previousId);
Steps afterSwipeUp(bool previousIsShown, bool nextIsShown, int nextId);

// A short article (content not taller than the table) takes vertical drags itself.
bool isShortArticle(double contentHeight, double frameHeight);
// A drag of dy (end y - start y) on a short article; nothing while the comment panel is open.
Steps afterShortArticleDrag(double dy, bool previousIsShown, bool nextIsShown, bool commentPanelOpen);
constexpr double kShortDragDistance = 20;

}
