// An article reply, as a news article and as a printed-paper article, from the server and
// replayed from the stored copy the screen keeps.

#include "Model/Request/HttpNewsDetail.h"

#include "support/FuzzProcess.h"
#include "support/ReplyOutcomes.h"

#include <cstddef>
#include <cstdint>
#include <memory>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzzsupport::FuzzProcess::restart();
    const auto body = fuzzsupport::text(data, size);
    for (bool paper : { false, true }) {
        auto detail = std::make_shared<HttpNewsDetail>();
        detail->showPaper = paper;
        auto outcomes = fuzzsupport::ReplyOutcomes::listen(*detail);
        detail->handleResult(body);
        outcomes->checkOneReport(*detail);
        if (detail->readLocalDetail(body))
            outcomes->checkOneReport(*detail);
    }
    return 0;
}
