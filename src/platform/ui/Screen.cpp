#include "platform/ui/Screen.h"

#include "platform/base/ProcessContext.h"

namespace ui {

Screen& Screen::main()
{
    return base::ProcessContext::current().service<Screen>();
}

}
