#include "platform/net/HttpTransport.h"

#include "platform/base/ProcessContext.h"
#include "platform/net/CurlTransport.h"

namespace net {

HttpTransport& HttpTransport::shared()
{
    return base::ProcessContext::current().service<HttpTransport>([] { return std::make_shared<CurlTransport>(); });
}

}
