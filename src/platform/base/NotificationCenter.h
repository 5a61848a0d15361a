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

// Named broadcasts within the process. Every observation belongs to an owner, the observing
// object, held weakly: once the owner is gone its observations are never called again, whether or
// not it removed them, so a callback can use its owner freely. The owner's address identifies it
// (usually the observing object's `this`), so that a screen can remove all of its observations at
// once. Delivery is synchronous, on the posting thread, in registration order, and keeps the owner
// alive during its callback. An observation removed while a post is being delivered is not called
// for the rest of that post.
class NotificationCenter {
public:
    using Callback = std::function<void(const Notification&)>;

    static NotificationCenter& defaultCenter();

    // An empty name observes every name; a null object filter accepts every sender.
    void addObserver(const std::shared_ptr<const void>& owner, std::string name, const void* object, Callback callback);
    // Removes every observation of the observer (the owner's address).
    void removeObserver(const void* observer);
    // Removes the observer's observations of one name (every name when empty) and one sender
    // filter (every filter when null).
    void removeObserver(const void* observer, std::string_view name, const void* object = nullptr);

    void post(std::string name, std::shared_ptr<void> object = nullptr, Value userInfo = {});
    void post(const Notification& notification);

    // The observations whose owners still live.
    size_t observationCount() const;

private:
    struct Observation {
        std::weak_ptr<const void> owner;
        const void* observer;
        std::string name;
        const void* object;
        Callback callback;
        bool removed { false };
    };

    using Observations = std::vector<std::shared_ptr<Observation>>;

    // Takes out the observations that match, marked removed. The caller holds m_mutex and lets
    // them go after releasing it: a callback may hold the last reference to an object whose
    // ending uses the centre.
    Observations takeLocked(const std::function<bool(const Observation&)>& matches);
    static bool isOrphan(const Observation& observation) { return observation.owner.expired(); }

    mutable std::mutex m_mutex;
    Observations m_observations;
};

}
