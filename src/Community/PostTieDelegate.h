#pragma once

#include <memory>

// The opener of the composer, told when the server took the question (the object and number
// carry nothing: the opener reloads what it shows).
class PostTieDelegate {
public:
    virtual ~PostTieDelegate() = default;
    virtual void postTieSuccessAction_integral(const std::shared_ptr<void>&, int) { }
};
