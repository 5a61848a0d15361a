#pragma once

#include "support/FakeTransport.h"

#include <memory>

namespace testsupport {

// Installs a fresh FakeTransport as the shared transport for the lifetime of the object, then
// puts the real transport back (also when a test stops early on a failed assertion).
//
//     testsupport::ScopedFakeTransport fake;
//     ... code under test starts a request ...
//     fake->respond(200, body);
class ScopedFakeTransport {
public:
    ScopedFakeTransport();
    ~ScopedFakeTransport();
    ScopedFakeTransport(const ScopedFakeTransport&) = delete;
    ScopedFakeTransport& operator=(const ScopedFakeTransport&) = delete;

    FakeTransport& operator*() const { return *m_fake; }
    FakeTransport* operator->() const { return m_fake.get(); }

private:
    std::shared_ptr<FakeTransport> m_fake;
};

}
