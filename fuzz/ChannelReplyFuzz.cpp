// The channel synchronisation's reply as the update manager reads it from its request: it
// replaces the channel table and merges the stored subscription. A second synchronisation with
// the same reply finds the channels of the first stored.

#include "Shell/Base/UpdateManager.h"

#include "support/FuzzProcess.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    auto& process = fuzzsupport::FuzzProcess::restart();
    process.setReply(fuzzsupport::text(data, size));
    auto manager = UpdateManager::sharedManager();
    for (int sync = 0; sync < 2; ++sync) {
        manager->updateTopForumsData();
        process.runUntilIdle();
    }
    return 0;
}
