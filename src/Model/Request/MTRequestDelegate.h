#pragma once

#include <memory>
#include <string>

class MTRequest;

// What a caller of MTRequest implements to get the raw reply. Both calls arrive on the main
// thread and pass the request that ended, so a caller with several requests can tell them apart.
class MTRequestDelegate {
public:
    virtual ~MTRequestDelegate() = default;
    // The whole reply body, whatever the HTTP status; the caller parses it.
    virtual void finishLoad_withData(const std::shared_ptr<MTRequest>& request, const std::string& data) = 0;
    // The transfer failed (no connection, time-out...): `error` is the platform URL-error code
    // (net::UrlError). Optional: by default a failure is dropped.
    virtual void errorLoad_withError(const std::shared_ptr<MTRequest>& /*request*/, int /*error*/) { }
};
