/*
 * Installs the opener under services::UrlOpener and returns the same object, so the test can read
 * or switch it while it is in use.
 */
#include "support/RecordingUrlOpener.h"

#include "platform/base/ProcessContext.h"

namespace testsupport {

std::shared_ptr<RecordingUrlOpener> RecordingUrlOpener::install()
{
    auto opener = std::make_shared<RecordingUrlOpener>();
    base::ProcessContext::current().install<services::UrlOpener>(opener);
    return opener;
}

}
