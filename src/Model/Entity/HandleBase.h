#pragma once

#include <string>

// The outcome of an operation with its reason. Nothing creates one yet.
class HandleBase {
public:
    std::string reason;
    bool isSus { false };

    bool operator==(const HandleBase&) const = default;
};
