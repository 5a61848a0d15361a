#pragma once

#include <filesystem>

namespace testsupport {

// A fresh home folder for one test: made under the system temp dir, installed with
// base::Paths::setHome, with the device and bundle test values reset. The destructor deletes
// the folder and its contents; it does not switch the home back.
class TempHome {
public:
    TempHome();
    ~TempHome();
    TempHome(const TempHome&) = delete;
    TempHome& operator=(const TempHome&) = delete;

    const std::filesystem::path& path() const { return m_path; }

private:
    std::filesystem::path m_path;
};

}
