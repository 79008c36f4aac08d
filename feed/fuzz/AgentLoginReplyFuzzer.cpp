// libFuzzer target over the agent's login reply: any bytes are refused with
// std::runtime_error or cut into tables, and a decoded reply encodes to a
// message that decodes to the same reply.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <stdexcept>
#include <string>
#include <string_view>

#include "feed/AgentEnvelope.h"
#include "feed/LoginAgentRep.h"
#include "feed/Parse.h"

namespace {

void ReadEveryField(const CParse& parse) {
    for (int table = 0; table < parse.GetTableCount(); ++table)
        for (int record = 0; record <= parse.GetRecordCount(table); ++record)
            for (int field = -1; field < 8; ++field) parse.GetField(table, record, field);
}

bool SameReply(const CLoginAgentRep& a, const CLoginAgentRep& b) {
    return a.GetReturnCode() == b.GetReturnCode() && a.GetMessageText() == b.GetMessageText() &&
           a.m_strExtraText == b.m_strExtraText && a.m_strExpiryDate == b.m_strExpiryDate &&
           a.m_nExtraNumber == b.m_nExtraNumber && a.m_ListA == b.m_ListA &&
           a.m_AllowedMarkets == b.m_AllowedMarkets && a.m_NoticeLines == b.m_NoticeLines;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view message(reinterpret_cast<const char*>(data), size);
    try {
        CParse parse;
        parse.Parse(message);
        ReadEveryField(parse);
    } catch (const std::runtime_error&) {
    }

    CLoginAgentRep reply;
    try {
        reply.Decode(message);
    } catch (const std::runtime_error&) {
        return 0;
    }
    std::string encoded;
    reply.Encode(encoded);
    // A longer body is cut by the formatting, so it cannot read back whole.
    if (encoded.size() >= kMaxFormattedMessage) return 0;
    CLoginAgentRep again;
    again.Decode(encoded);
    if (!SameReply(reply, again)) std::abort();
    return 0;
}
