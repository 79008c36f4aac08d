#pragma once
// The write sink of one transfer: appends the received bytes to the body
// and traces each chunk (with the request's secrets masked).
#include <ostream>
#include <string>

namespace plugin {

class MethodClass {
public:
    MethodClass(std::ostream* stream, std::string* body, std::string url)
        : stream(stream), body(body), url(std::move(url)) {}

    size_t OnWrite(char* data, size_t size, size_t count);
    int WriteCount() const { return writes; }

private:
    std::ostream* stream = nullptr;  // Not owned.
    std::string* body = nullptr;     // Not owned.
    std::string url;
    int writes = 0;
};

}  // namespace plugin
