/*
 * Finds the pasteboard through the current process context's service lookup.
 */
#include "platform/ui/Pasteboard.h"

#include "platform/base/ProcessContext.h"

namespace ui {

Pasteboard& Pasteboard::general()
{
    return base::ProcessContext::current().service<Pasteboard>();
}

}
