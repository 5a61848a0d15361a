#pragma once

#include <functional>
#include <memory>
#include <type_traits>
#include <utility>

namespace base {

// `handler` bound to `owner`: the closure calls it with the owner while the owner lives, and
// does nothing once the owner is gone. It holds only a weak reference, so a screen is never kept
// alive by the replies and timers it waits for. An empty handler gives an empty closure.
//
//     request->setReplyHandlers(shared_from_this(),
//         [](Screen& self, const std::string& data) { self.show(data); });
template <class Owner, class... Args>
std::function<void(Args...)> whileAlive(const std::shared_ptr<Owner>& owner,
    std::type_identity_t<std::function<void(Owner&, Args...)>> handler)
{
    if (!handler)
        return {};
    return [weak = std::weak_ptr<Owner>(owner), handler = std::move(handler)](Args... args) {
        if (auto strong = weak.lock())
            handler(*strong, std::forward<Args>(args)...);
    };
}

}
