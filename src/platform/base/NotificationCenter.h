#pragma once

#include "platform/base/Value.h"

#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

namespace base {

struct Notification {
    std::string name;
    std::shared_ptr<void> object; // the sender, or null
    Value userInfo;
};

// Named broadcasts within the process. Observers are identified by an opaque pointer (usually
// the observing object's `this`) so that a screen can remove all of its observations at once.
// Delivery is synchronous, on the posting thread, in registration order. An observation removed
// while a post is being delivered is not called for the rest of that post.
class NotificationCenter {
public:
    using Callback = std::function<void(const Notification&)>;

    static NotificationCenter& defaultCenter();

    // An empty name observes every name; a null object filter accepts every sender.
    void addObserver(const void* observer, std::string name, const void* object, Callback callback);
    // Removes every observation of the observer.
    void removeObserver(const void* observer);
    // Removes the observer's observations of one name (every name when empty) and one sender
    // filter (every filter when null).
    void removeObserver(const void* observer, std::string_view name, const void* object = nullptr);

    void post(std::string name, std::shared_ptr<void> object = nullptr, Value userInfo = {});
    void post(const Notification& notification);

    size_t observationCount() const;

private:
    struct Observation {
        const void* observer;
        std::string name;
        const void* object;
        Callback callback;
        bool removed { false };
    };

    mutable std::mutex m_mutex;
    std::vector<std::shared_ptr<Observation>> m_observations;
};

}
