#pragma once
// Feeds a byte stream to the data thread as the receive thread would: in
// reads of the agent connection's receive buffer, each drained from the ring
// before the next arrives.
#include <cstddef>
#include <string_view>

class CShareBuf;
class CDataThread;

constexpr size_t kAgentSocketRead = 4000;

void PumpThroughRing(CShareBuf& ring, CDataThread& thread, std::string_view stream,
                     size_t socketRead = kAgentSocketRead);
