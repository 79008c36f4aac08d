#pragma once
// The trading service's reply bodies read into JSON documents within bounds:
// a body too large or nested too deep is refused before it can exhaust the
// memory or the stack.
#include <cstddef>
#include <string>

#include <rapidjson/document.h>

namespace plugin {

// NOTE: the largest real reply (a contest's closed trades) is a few hundred
// kilobytes; the service's records nest three levels.
inline constexpr size_t kReplyByteLimit = 4u << 20;
inline constexpr int kReplyDepthLimit = 32;

// Empty when `text` was read into `document`, otherwise what was wrong with
// it, in the words the user is shown.
std::string ReadReplyDocument(const std::string& text, rapidjson::Document& document);

}  // namespace plugin
