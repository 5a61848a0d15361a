#include "Shell/VeyCrashCatch.h"

void InstallCrashCatch()
{
}
