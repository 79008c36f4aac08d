#pragma once
// Host names of servers to dotted IPv4 addresses.
#include <string>
#include <string_view>

// "host:port" with a host name becomes "a.b.c.d:port" (the first address);
// a dotted address, or a text without ':' after its first character, comes
// back unchanged; a name that does not resolve gives an empty text, and the
// general log says so.
std::string ResolveServerAddress(const std::string& address);

// localhost, 127.0.0.0/8 and ::1 (bracketed or not).
bool IsLoopbackHost(std::string_view host);
