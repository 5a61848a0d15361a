/*
 * Looks the opener up in the current process context at each call.
 */
#include "platform/services/UrlOpener.h"

#include "platform/base/ProcessContext.h"

namespace services {

UrlOpener& UrlOpener::shared()
{
    return base::ProcessContext::current().service<UrlOpener>();
}

}
