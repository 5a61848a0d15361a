/*
 * Reports an identifier, model, system version and host name for the device, and makes new UUIDs.
 * For the first three, a value named in the process context's environment wins. Otherwise the
 * identifier comes from memory, then from its file, and is made and written when neither has one.
 * The remembered identifier belongs to the process context and is guarded by its mutex.
 */
#include "platform/base/Device.h"

#include "platform/base/AtomicFile.h"
#include "platform/base/Paths.h"
#include "platform/base/ProcessContext.h"

#include <fstream>
#include <mutex>
#include <optional>
#include <random>
#include <sys/utsname.h>
#include <system_error>

namespace base {

namespace {

namespace fs = std::filesystem;

struct DeviceState {
    std::mutex mutex;
    // The identifier read or made for the library folder it belongs to.
    fs::path storedFor;
    // Empty until the first lookup; changes together with storedFor, under the mutex.
    std::string stored;
};

// One process's values.
DeviceState& state()
{
    return ProcessContext::current().service<DeviceState>();
}

// Lower-case digits do not count, so a stored identifier that has them is replaced by a new one.
bool isHex(char c) { return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'F'); }

bool isUuid(const std::string& text)
{
    if (text.size() != 36)
        return false;
    for (size_t i = 0; i < text.size(); ++i) {
        bool dash = i == 8 || i == 13 || i == 18 || i == 23;
        if (dash ? text[i] != '-' : !isHex(text[i]))
            return false;
    }
    return true;
}

// A version 4 (random) UUID.
std::string makeUuid()
{
    std::random_device random;
    unsigned char bytes[16];
    for (auto& b : bytes)
        b = static_cast<unsigned char>(random() & 0xFF);
    // The high four bits become the version, 4: 0x3C turns into 0x4C.
    bytes[6] = static_cast<unsigned char>((bytes[6] & 0x0F) | 0x40);
    // The top two bits become 10, the variant, so the fourth group starts with 8, 9, A or B.
    bytes[8] = static_cast<unsigned char>((bytes[8] & 0x3F) | 0x80);
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string out;
    for (int i = 0; i < 16; ++i) {
        if (i == 4 || i == 6 || i == 8 || i == 10)
            out += '-';
        out += kHex[bytes[i] >> 4];
        out += kHex[bytes[i] & 0x0F];
    }
    return out;
}

// The stored identifier, or "" when there is none or it is no identifier.
std::string readIdentifier(const fs::path& file)
{
    AtomicFile::removeLeftovers(file);
    std::ifstream in(file);
    std::string line;
    if (!in || !std::getline(in, line) || !isUuid(line))
        line.clear();
    return line;
}

// Written whole, so a crash never leaves half an identifier. A failed write keeps the
// identifier for this process; the next one makes another.
void writeIdentifier(const fs::path& file, const std::string& identifier)
{
    (void)AtomicFile::write(file, identifier + "\n");
}

// All names are empty when uname fails.
utsname systemName()
{
    utsname name {};
    if (uname(&name) != 0)
        return {};
    return name;
}

const ProcessContext::Environment& environment()
{
    return ProcessContext::current().environment();
}

}

std::string Device::newUuid()
{
    return makeUuid();
}

std::string Device::identifierForVendor()
{
    // A named identifier returns before the lock or the file is touched.
    if (const auto& named = environment().identifierForVendor)
        return *named;
    DeviceState& s = state();
    fs::path library = Paths::library();
    // Held through reading and writing the file, so two threads of this process context cannot
    // each make an identifier.
    std::lock_guard lock(s.mutex);
    // A different library folder has its own identifier, so the remembered one is then passed
    // over.
    if (!s.stored.empty() && s.storedFor == library)
        return s.stored;
    fs::path file = library / "device-id";
    std::string identifier = readIdentifier(file);
    if (identifier.empty()) {
        identifier = makeUuid();
        writeIdentifier(file, identifier);
    }
    s.storedFor = library;
    s.stored = std::move(identifier);
    return s.stored;
}

std::string Device::model()
{
    if (const auto& named = environment().model)
        return *named;
    return systemName().machine;
}

std::string Device::systemVersion()
{
    return environment().systemVersion.value_or(platformVersion);
}

std::string Device::name()
{
    return systemName().nodename;
}

}
