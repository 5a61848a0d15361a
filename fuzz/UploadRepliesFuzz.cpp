// The replies to an upload: a question's picture and an enrolment's picture or video.

#include "Community/PostTieSender.h"
#include "Special/EnrollSubmitter.h"

#include "support/FuzzProcess.h"

#include <cstddef>
#include <cstdint>

using fuzzsupport::check;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzzsupport::FuzzProcess::restart();
    const auto body = fuzzsupport::text(data, size);
    (void)PostTieSender::isSuccess(body);
    const auto upload = EnrollSubmitter::uploadReply(body);
    check(upload.id.has_value() != !upload.notice.empty(), "an upload gives an id or a notice");
    return 0;
}
