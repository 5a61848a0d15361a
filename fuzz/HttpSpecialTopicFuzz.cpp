// A special topic with its blocks of news, comments, votes, texts, pictures and enrolment
// fields, read twice by one request as the topic page reloads it.

#include "Model/Request/HttpSpecialTopic.h"

#include "support/FuzzProcess.h"
#include "support/ReplyOutcomes.h"

#include <cstddef>
#include <cstdint>
#include <memory>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzzsupport::FuzzProcess::restart();
    const auto body = fuzzsupport::text(data, size);
    auto topic = std::make_shared<HttpSpecialTopic>();
    auto outcomes = fuzzsupport::ReplyOutcomes::listen(*topic);
    for (int reload = 0; reload < 2; ++reload) {
        topic->handleResult(body);
        outcomes->checkOneReport(*topic);
    }
    return 0;
}
