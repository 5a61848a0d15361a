/*
 * Takes the size once, at construction, from the process context, which also provides the shared
 * instance.
 */
#include "platform/ui/Screen.h"

#include "platform/base/ProcessContext.h"

namespace ui {

Screen::Screen()
{
    if (const auto& size = base::ProcessContext::current().environment().screenSize)
        m_size = { size->first, size->second };
}

Screen& Screen::main()
{
    return base::ProcessContext::current().service<Screen>();
}

}
