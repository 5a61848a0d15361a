#pragma once

#include <string>

namespace demo {

// An answer of the demo API: a status and a body, JSON unless said otherwise.
struct DemoReply {
    int status { 200 };
    std::string body;
    std::string contentType { "application/json; charset=utf-8" };
};

}
