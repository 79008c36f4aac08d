/*
 * Writes the reply as a head followed by a table of one-field records, and reads it back head
 * first.
 */
#include "feed/RegisterAgentRep.h"

#include "feed/AgentEnvelope.h"
#include "feed/LoginAgentRep.h"
#include "feed/Parse.h"

void CRegisterAgentRep::Encode(std::string& message) const {
    MessageBody body;
    EncodeHead(body, m_strExtraText, m_strSecondText, m_nExtraNumber);
    // An empty list adds no records, yet the table and message are still closed.
    for (const std::string& entry : m_List) body.Field(entry).EndRecord();
    body.EndTable().EndMessage();
    message = WrapAgentMessage(GetType(), body.Text());
}

void CRegisterAgentRep::Decode(std::string_view message) {
    CParse parse;
    parse.Parse(message);
    DecodeHead(parse, &m_strExtraText, &m_strSecondText, &m_nExtraNumber);
    m_List = FirstFields(parse, 1);
}
