/*
 * Creates a uniquely named folder and only then makes it the home, so a failed creation stops the
 * program with the earlier home still set.
 */
#include "support/TempHome.h"

#include "platform/base/Bundle.h"
#include "platform/base/Device.h"
#include "platform/base/Paths.h"

#include <cstdio>
#include <cstdlib>
#include <string>
#include <system_error>

namespace testsupport {

TempHome::TempHome()
{
    std::error_code error;
    std::filesystem::path temp = std::filesystem::temp_directory_path(error);
    if (error)
        temp = "/tmp";
    std::string pattern = (temp / "ferroval-home-XXXXXX").string();
    // mkdtemp writes the chosen name over the six X's in place, so pattern must be writable and
    // holds the real path afterwards.
    if (!mkdtemp(pattern.data())) {
        std::perror("TempHome: mkdtemp");
        std::abort(); // no test can run without its home
    }
    m_path = pattern;
    base::Paths::setHome(m_path);
    base::Device::resetForTesting();
    base::Bundle::resetForTesting();
}

TempHome::~TempHome()
{
    std::error_code error;
    std::filesystem::remove_all(m_path, error);
}

}
