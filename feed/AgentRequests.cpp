/*
 * Turns the agent requests into protocol messages and back. Each request class hands the addresses
 * of its members to EncodeRequest or DecodeRequest, and their order in that list is their order in
 * the message. The lists in Encode and Decode must therefore stay the same.
 */
#include "feed/AgentRequests.h"

#include <cstdio>

#include "common/SHA1.h"
#include "feed/AgentEnvelope.h"
#include "feed/Parse.h"

namespace {

// Fields "a" and "b" give the body a, 0x01, b, 0x01, 0x03, 0x04, 0x05. With the 18-byte header the
// message is 25 bytes long.
std::string EncodeRequest(const std::string& type, std::initializer_list<const std::string*> fields) {
    MessageBody body;
    for (const std::string* field : fields) body.Field(*field);
    body.EndRecord().EndTable().EndMessage();
    return WrapAgentMessage(type, body.Text());
}

void DecodeRequest(std::string_view message, std::initializer_list<std::string*> fields) {
    CParse parse;
    parse.Parse(message);
    int index = 0;
    // Fields are taken by position from the first record of the first table; the message type is
    // not compared.
    for (std::string* field : fields) *field = parse.GetField(0, 0, index++);
}

}  // namespace

void CLoginAgentReq::Encode(std::string& message) const {
    message = EncodeRequest(GetType(), {&m_strUserName, &m_strPasswordDigest, &m_strLoginKind, &m_strClientTag,
                                        &m_strMachineId});
}

void CLoginAgentReq::Decode(std::string_view message) {
    DecodeRequest(message, {&m_strUserName, &m_strPasswordDigest, &m_strLoginKind, &m_strClientTag, &m_strMachineId});
}

void CRegisterAgentReq::Encode(std::string& message) const {
    message = EncodeRequest(GetType(), {&m_strFirst, &m_strSecond, &m_strThird});
}

void CRegisterAgentReq::Decode(std::string_view message) {
    DecodeRequest(message, {&m_strFirst, &m_strSecond, &m_strThird});
}

void CLogoutAgentReq::Encode(std::string& message) const {
    message = EncodeRequest(GetType(), {&m_strFirst, &m_strSecond});
}

void CLogoutAgentReq::Decode(std::string_view message) { DecodeRequest(message, {&m_strFirst, &m_strSecond}); }

std::string PasswordDigest(const std::string& password) {
    SHA1 digest;
    digest.Reset();
    digest.Input(reinterpret_cast<const unsigned char*>(password.data()), static_cast<unsigned>(password.size()));
    SHA1Words words{};
    digest.Result(words);
    char text[41];
    // Five words of eight digits and the terminator fill the 41 bytes. The zero padding keeps the
    // length fixed: 0x1f is written as "0000001f".
    std::snprintf(text, sizeof text, "%08x%08x%08x%08x%08x", words[0], words[1], words[2], words[3], words[4]);
    return text;
}
