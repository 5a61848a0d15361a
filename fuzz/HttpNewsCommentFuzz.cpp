// A page of comments, from the server and replayed from the stored first page.

#include "Model/Request/HttpNewsComment.h"

#include "support/FuzzProcess.h"
#include "support/ReplyOutcomes.h"

#include <cstddef>
#include <cstdint>
#include <memory>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzzsupport::FuzzProcess::restart();
    const auto body = fuzzsupport::text(data, size);
    auto comments = std::make_shared<HttpNewsComment>();
    auto outcomes = fuzzsupport::ReplyOutcomes::listen(*comments);
    comments->handleResult(body);
    outcomes->checkOneReport(*comments);
    if (comments->readLocalComments(body))
        outcomes->checkOneReport(*comments);
    return 0;
}
