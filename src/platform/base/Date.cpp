/*
 * Takes the current time from the main run loop's clock.
 */
#include "platform/base/Date.h"

#include "platform/base/RunLoop.h"

namespace base {

Date Date::now()
{
    return Date { RunLoop::main().clock().wallTime() };
}

}
