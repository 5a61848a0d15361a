// The short replies to what a reader does, each read by its own parser: a vote, a comment, a
// nickname change, a registration code, a registration; and a weather reply.

#include "Model/Request/HttpChangeInfo.h"
#include "Model/Request/HttpRegistration.h"
#include "Model/Request/HttpSubmitComment.h"
#include "Model/Request/HttpSubmitRegistration.h"
#include "Model/Request/HttpVote.h"
#include "Model/Request/HttpWeather.h"

#include "support/FuzzProcess.h"
#include "support/ReplyOutcomes.h"

#include <cstddef>
#include <cstdint>
#include <memory>

namespace {

void parse(const std::shared_ptr<HttpBase>& request, const std::string& body)
{
    auto outcomes = fuzzsupport::ReplyOutcomes::listen(*request);
    request->handleResult(body);
    outcomes->checkOneReport(*request);
}

}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzzsupport::FuzzProcess::restart();
    const auto body = fuzzsupport::text(data, size);
    parse(std::make_shared<HttpVote>(), body);
    parse(std::make_shared<HttpSubmitComment>(), body);
    parse(std::make_shared<HttpChangeInfo>(), body);
    parse(std::make_shared<HttpRegistration>(), body);
    parse(std::make_shared<HttpSubmitRegistration>(), body);
    parse(std::make_shared<HttpWeather>(), body);
    return 0;
}
