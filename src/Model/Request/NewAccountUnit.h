#pragma once

#include <string>

// The answer to a registration, copied from the action reply.
class NewAccountUnit {
public:
    std::string status; // "success" when the account was made
    std::string msg;
    std::string msgcode;
};
