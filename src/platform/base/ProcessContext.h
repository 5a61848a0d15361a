#pragma once

// What a running app has once.
//
// The process context owns the clock, the main run loop, the home folder, the server address and
// every shared service of the running app: the user defaults, the notification centre, the
// transport, the application and its windows, the image cache, the database facade, the platform
// service clients... Each layer keeps its own services in the context by type: a layer's
// `X::shared()` forwards to `ProcessContext::current().service<X>()`, which makes the service on
// first use. The context itself knows none of those types, so the layers still point one way.
//
// The program makes one context at start. A test makes one over a temporary home and a manual
// clock, and with the environment it wants (a system version, a device, no network...), installs
// fakes (`install`), drives it, and ends it; making the next context on the same home is a
// relaunch. Ending a context destroys its services in the reverse order of their making,
// then its run loop: nothing of one process survives into the next.
//
// Contexts nest: constructing one makes it current until it is destroyed, and the one before it
// is current again. When none was made, `current()` makes a default one (real clock, the default
// home) that lives as long as the process. Services are made and looked up on any thread.

#include "platform/base/Clock.h"

#include <cstdio>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <typeindex>
#include <utility>
#include <vector>

namespace base {

class RunLoop;

class ProcessContext {
public:
    // What the process finds around it, fixed for its run. An empty value means the real one.
    struct Environment {
        // Empty: Device::platformVersion.
        std::optional<std::string> systemVersion {};
        // Empty: the machine name.
        std::optional<std::string> model {};
        // Empty: the identifier kept in the library folder.
        std::optional<std::string> identifierForVendor {};
        // Values put over the program's own information table.
        std::map<std::string, std::string, std::less<>> info {};
        // Whether a network path exists; empty: measured on the interfaces at each question.
        std::optional<bool> reachable {};
        // Empty: the resources folder the program was built with.
        std::optional<std::filesystem::path> resources {};
        // The on-screen keyboard's height in points; empty: its usual height.
        std::optional<double> keyboardHeight {};
        // The screen's width and height in points; empty: 320 × 568.
        std::optional<std::pair<double, double>> screenSize {};
        // Where a local acceleration proxy listens ("http://host:port"); empty: none runs here.
        std::optional<std::string> accelerationProxy {};
    };

    struct Options {
        // Empty: "$HOME/.ferroval", or a folder in the system temp dir when HOME is unset.
        std::filesystem::path home;
        // Null: the real clock.
        std::shared_ptr<Clock> clock;
        // The API server's address; empty: the app's default server.
        std::string server;
        Environment environment {};
    };

    // The default options: the default home, the real clock, the real environment.
    ProcessContext();
    explicit ProcessContext(Options options);
    ~ProcessContext();
    ProcessContext(const ProcessContext&) = delete;
    ProcessContext& operator=(const ProcessContext&) = delete;

    // The context of the running process.
    static ProcessContext& current();

    Clock& clock() const { return *m_clock; }
    RunLoop& loop() const { return *m_loop; }
    // For threads that post to the loop later: it stays valid for them after the context ends.
    std::shared_ptr<RunLoop> sharedLoop() const { return m_loop; }

    // The home folder, with its Documents, Library, Library/Caches and tmp folders made.
    const std::filesystem::path& home() const { return m_home; }
    // False when one of the home's folders could not be made.
    bool homeIsUsable() const { return m_homeUsable; }

    std::string server() const;
    void setServer(std::string server);

    const Environment& environment() const { return m_environment; }
    // The environment's network answer. The one part of the environment that changes while a
    // process runs: the network can go away and come back (tests take it away mid-run).
    std::optional<bool> reachable() const;
    void setReachable(std::optional<bool> reachable);

    // rename(2) for every file written whole; tests put a failing one here to inject faults.
    using RenameFunction = std::function<int(const char* from, const char* to)>;
    int renameFile(const char* from, const char* to) const;
    void setRenameFunction(RenameFunction rename);

    // The context's T, made by `make` (default: std::make_shared<T>()) on first use.
    template <class T>
    T& service() { return *sharedService<T>(); }
    template <class T, class Make>
    T& service(Make&& make) { return *sharedService<T>(std::forward<Make>(make)); }

    template <class T>
    std::shared_ptr<T> sharedService()
    {
        return sharedService<T>([] { return std::make_shared<T>(); });
    }
    template <class T, class Make>
    std::shared_ptr<T> sharedService(Make&& make)
    {
        const std::type_index key(typeid(T));
        std::unique_lock lock(m_servicesMutex);
        if (auto found = findLocked(key))
            return std::static_pointer_cast<T>(found);
        // Made outside any iteration: a constructor may ask for other services.
        std::shared_ptr<T> made = make();
        if (auto found = findLocked(key)) // made meanwhile, by the constructor's own requests
            return std::static_pointer_cast<T>(found);
        m_services.push_back({ key, made });
        return made;
    }

    // The context's T when it has been made or installed, else null.
    template <class T>
    std::shared_ptr<T> existingService() const
    {
        std::unique_lock lock(m_servicesMutex);
        return std::static_pointer_cast<T>(findLocked(std::type_index(typeid(T))));
    }

    // Puts `service` in place of the context's T (tests install fakes; null removes it, so the
    // next use makes the default one again).
    template <class T>
    void install(std::shared_ptr<T> service)
    {
        std::shared_ptr<void> previous;
        {
            std::unique_lock lock(m_servicesMutex);
            previous = replaceLocked(std::type_index(typeid(T)), std::move(service));
        }
        // The replaced service ends outside the lock: its destructor may use other services.
    }

private:
    struct Entry {
        std::type_index key;
        std::shared_ptr<void> service;
    };

    std::shared_ptr<void> findLocked(std::type_index key) const;
    std::shared_ptr<void> replaceLocked(std::type_index key, std::shared_ptr<void> service);

    std::shared_ptr<Clock> m_clock;
    std::shared_ptr<RunLoop> m_loop;
    const std::filesystem::path m_home;
    bool m_homeUsable { false };
    mutable std::mutex m_mutex;
    std::string m_server;
    const Environment m_environment;
    std::optional<bool> m_reachable;
    RenameFunction m_rename;
    mutable std::recursive_mutex m_servicesMutex;
    std::vector<Entry> m_services; // in the order they were made
    ProcessContext* m_previous { nullptr };
};

}
