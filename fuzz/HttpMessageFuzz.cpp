// The inbox reply, read twice for a logged-in reader: the second time every message that has an
// id is already in the stored inbox and is not new again.

#include "Model/Entity/ActiveUser.h"
#include "Model/Entity/LoginUnit.h"
#include "Model/Entity/MyMessageUnit.h"
#include "Model/Request/HttpMessage.h"

#include "support/FuzzProcess.h"
#include "support/ReplyOutcomes.h"

#include <cstddef>
#include <cstdint>
#include <memory>

using fuzzsupport::check;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzzsupport::FuzzProcess::restart();
    auto reader = std::make_shared<LoginUnit>();
    reader->uid = 7;
    check(ActiveUser::store({ reader }), "a reader is stored");

    const auto body = fuzzsupport::text(data, size);
    auto inbox = std::make_shared<HttpMessage>();
    auto outcomes = fuzzsupport::ReplyOutcomes::listen(*inbox);
    inbox->handleResult(body);
    outcomes->checkOneReport(*inbox);
    const size_t stored = MyMessageUnit::getAllMessage().size();
    check(stored == inbox->messageArray.size(), "the new messages are stored");

    inbox->handleResult(body);
    outcomes->checkOneReport(*inbox);
    for (const auto& message : inbox->messageArray)
        check(message->strId.empty(), "a message with an id is new only once");
    check(MyMessageUnit::getAllMessage().size() == stored + inbox->messageArray.size(),
        "the inbox grows by the new messages");
    return 0;
}
