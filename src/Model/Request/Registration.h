#pragma once

#include <string>

// The answer to a request for a registration code, copied from the action reply.
class Registration {
public:
    std::string status; // "success" when the code was sent
    std::string msg;
    std::string msgcode;
};
