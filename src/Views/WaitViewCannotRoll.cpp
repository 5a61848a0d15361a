/*
 * Hides the circle that the base constructor made; the text keeps its place.
 */
#include "Views/WaitViewCannotRoll.h"

#include "platform/ui/ImageView.h"

WaitViewCannotRoll::WaitViewCannotRoll(ui::Rect frame)
    : WaitView(frame)
{
    circle()->setHidden(true);
}
