/*
 * Settles an exchange's time-out and hands out the process context's transport.
 */
#include "platform/net/HttpTransport.h"

#include "platform/base/ProcessContext.h"
#include "platform/net/CurlTransport.h"

namespace net {

double resolvedTimeout(double timeout)
{
    return timeout > 0 ? timeout : defaultTimeout; // false for NaN too
}

HttpTransport& HttpTransport::shared()
{
    // The temporary pointer ends here, so the reference relies on another owner.
    return *sharedTransport();
}

std::shared_ptr<HttpTransport> HttpTransport::sharedTransport()
{
    return base::ProcessContext::current().sharedService<HttpTransport>([] { return std::make_shared<CurlTransport>(); });
}

}
