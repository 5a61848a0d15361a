#pragma once

#include <string>

namespace base {

// What the app knows about the device it runs on. Safe from any thread.
class Device {
public:
    // A random UUID ("8-4-4-4-12", upper-case hex) made on first use and kept in the file
    // "device-id" of the library folder: stable for one home folder, different between homes.
    // The process context's environment can name another.
    static std::string identifierForVendor();
    // A new random UUID in the same form, each call a different one.
    static std::string newUuid();
    // The machine name from uname (as "x86_64") unless the process context's environment names
    // another model.
    static std::string model();
    // The version of the phone platform this layer stands in for, unless the process context's
    // environment names another. The
    // screens draw the look of version 7 and later (status strip, bars below it) and the
    // location asks its permission as version 8 does; the kernel's release says nothing of that.
    static constexpr const char* platformVersion = "8.0";
    static std::string systemVersion();
    // The host name.
    static std::string name();
};

}
