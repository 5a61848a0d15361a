/*
 * Puts the fake in the shared transport slot and hands the slot a null pointer on destruction,
 * whatever was there before.
 */
#include "support/ScopedFakeTransport.h"

namespace testsupport {

ScopedFakeTransport::ScopedFakeTransport()
    : m_fake(std::make_shared<FakeTransport>())
{
    net::HttpTransport::setShared(m_fake);
}

ScopedFakeTransport::~ScopedFakeTransport()
{
    net::HttpTransport::setShared(nullptr);
}

}
