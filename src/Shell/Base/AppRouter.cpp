/*
 * Looks the router up on each call, keeping no copy here.
 */
#include "Shell/Base/AppRouter.h"

#include "platform/base/ProcessContext.h"

std::shared_ptr<AppRouter> AppRouter::current()
{
    return base::ProcessContext::current().existingService<AppRouter>();
}
