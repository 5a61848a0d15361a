#include "platform/base/Paths.h"

#include <cstdio>
#include <cstring>
#include <string>

// Until the app has its start-up sequence the program only tells its version and its home folder.
int main(int argc, char** argv)
{
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--home") == 0 && i + 1 < argc)
            base::Paths::setHome(argv[++i]);
    }
    std::printf("ferroval %s\nhome: %s\n", FERROVAL_VERSION, base::Paths::home().c_str());
    return 0;
}
