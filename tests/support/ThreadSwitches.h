#pragma once

#include <cstdint>

namespace testsupport {

// The times the process's other threads were put to sleep or taken off the processor: each
// wake-up of a thread that waits counts at least once.
uint64_t otherThreadsSwitches();

}
