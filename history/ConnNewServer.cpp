/*
 * Builds one request at a time in m_RequestBuffer and exchanges it for a reply over a fresh
 * connection. Each builder calls BeginRequest, fills its fields at fixed offsets and ends with
 * FinishRequest, which sets the length that Exchange sends. Exchange opens the connection directly
 * or through the proxy, reads until the length announced in the reply's head is reached, and
 * closes. It records the ending in m_Outcome, which WalkResult reads afterwards. The request
 * buffer is not changed by an exchange, so the same request can be sent to another server.
 */
#include "history/ConnNewServer.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "common/LogWriters.h"
#include "market/GB_ControlData.h"

namespace {

// The common head takes 18 bytes and the code count 4 more, so the codes start at 22.
constexpr int kCodeListBodyOffset = 22;

}  // namespace

// Clearing the whole buffer matters: text fields get their zero padding from it, and nothing of a
// longer earlier request remains. The length at offset 5 is left for FinishRequest.
void CConnNewServer::BeginRequest(int32_t requestCode) {
    std::memset(m_RequestBuffer, 0, sizeof m_RequestBuffer);
    std::memcpy(m_RequestBuffer, kHistoryMagic, sizeof kHistoryMagic);
    PutInt16(9, 0);
    PutInt16(11, 0);
    m_RequestBuffer[13] = 1;
    PutInt32(14, requestCode);
}

// The length is that of the whole request, head included. When there is a version byte it is the
// last one, so callers must already have counted it.
void CConnNewServer::FinishRequest(int length, bool withVersionByte) {
    if (withVersionByte) m_RequestBuffer[length - 1] = HistoryRequestVersion.load();
    PutInt32(5, length);
    m_nSendLength = length;
}

// Copies up to the text's end or the width and writes no terminator. Callers that need one pass
// the field size less one and rely on the zeros from BeginRequest.
void CConnNewServer::PutText(int offset, int width, const char* text) {
    std::memcpy(m_RequestBuffer + offset, text, strnlen(text, static_cast<size_t>(width)));
}

// Numbers go in by memcpy because offsets such as 5 and 41 are not aligned; they keep the host's
// byte order.
void CConnNewServer::PutInt32(int offset, int32_t value) { std::memcpy(m_RequestBuffer + offset, &value, 4); }
void CConnNewServer::PutInt16(int offset, int16_t value) { std::memcpy(m_RequestBuffer + offset, &value, 2); }

int CConnNewServer::BuildCodeListRequest(const char* codes, int lengthInBytes) {
    if (!codes || lengthInBytes < kCodeSlotSize) return 0;
    // Whole slots only: leftover bytes after the last full slot are ignored.
    const int count = lengthInBytes / kCodeSlotSize;
    // NOTE: more codes than the request buffer holds are refused, not cut.
    if (count > kMaxCodeListCodes) return 0;
    BeginRequest(kRequestSnapshots);
    PutInt32(18, count);
    std::memcpy(m_RequestBuffer + kCodeListBodyOffset, codes, static_cast<size_t>(count) * kCodeSlotSize);
    FinishRequest(kCodeListBodyOffset + count * kCodeSlotSize + 1, true);
    return 1;
}

int CConnNewServer::BuildRangeRequest(const char* code, const char* startTime, const char* endTime,
                                      int32_t requestCode) {
    if (!code || !startTime || !endTime) return 0;
    BeginRequest(requestCode);
    PutText(18, kCodeSlotSize - 1, code);
    PutText(25, kHistoryTimeFieldSize - 1, startTime);
    PutText(40, kHistoryTimeFieldSize - 1, endTime);
    FinishRequest(kRangeRequestSize, true);
    return 1;
}

int CConnNewServer::BuildDirectRequest(const char* code, const char* startTime, int directionFlag,
                                       int32_t requestCode) {
    if (!code || !startTime) return 0;
    BeginRequest(requestCode);
    PutText(18, kCodeSlotSize - 1, code);
    PutText(25, kHistoryTimeFieldSize - 1, startTime);
    // Any non-zero direction is sent as 1.
    m_RequestBuffer[40] = directionFlag != 0 ? 1 : 0;
    PutInt32(41, m_nReserved);
    FinishRequest(kDirectRequestSize, true);
    return 1;
}

int CConnNewServer::BuildNewsRequest(const char* firstStamp, const char* secondStamp) {
    BeginRequest(kRequestNewsTitles);
    // A null stamp is allowed here and leaves its field zero, unlike the code and times of the
    // other builders.
    if (firstStamp) PutText(18, kNewsStampSize, firstStamp);
    if (secondStamp) PutText(35, kNewsStampSize, secondStamp);
    // The clamp keeps the loop below inside m_CategoryIds. Each id adds two bytes, so three of
    // them make the request six bytes longer than its base size.
    const int count = std::clamp<int32_t>(m_nCategoryCount, 0, kMaxNewsCategories);
    PutInt16(52, static_cast<int16_t>(count));
    m_RequestBuffer[54] = 1;
    for (int i = 0; i < count; ++i) PutInt16(kNewsRequestBaseSize + 2 * i, m_CategoryIds[i]);
    FinishRequest(kNewsRequestBaseSize + 2 * count, false);
    return 1;
}

int CConnNewServer::GetRequestCode(int kind) {
    m_nRequestCode = HistoryRequestCodeOfKind(kind, m_nDirectFlag == 1);
    return m_nRequestCode;
}

int CConnNewServer::Transact(char* reply, int capacity, const char* address, int port) {
    return Exchange(reply, capacity, address, port, kHistoryReplyHeadSize);
}

int CConnNewServer::TransactNews(char* reply, int capacity, const char* address, int port) {
    return Exchange(reply, capacity, address, port, kNewsReplyHeadSize);
}

void CConnNewServer::SetProxy(HistoryProxyChoice choice, const HISTORY_PROXY_SETTINGS& settings) {
    m_ProxyChoice = choice;
    m_Proxy = settings;
}

bool CConnNewServer::Open(const char* address, int port) {
    switch (m_ProxyChoice) {
    // Connect takes the address and port from m_Connection, so Exchange must fill them before it
    // calls Open.
    case HistoryProxyChoice::Direct: return m_Commucation.Connect(m_Connection) == 1;
    case HistoryProxyChoice::Refused: return false;
    case HistoryProxyChoice::Proxy:
        if (OpenThroughProxy(m_Connection.socket, m_Proxy, address, port) != 1) return false;
        // Connect attaches the stop flag itself; a socket opened through the proxy gets it here,
        // so that Receive's waits on it can be cancelled.
        m_Connection.socket.CancelWaitsOn(m_Commucation.CancelFlag());
        return true;
    }
    return false;
}

int CConnNewServer::Exchange(char* reply, int capacity, const char* address, int port, int headSize) {
    m_nReceivedLength = 0;
    m_Outcome = Outcome::NoAnswer;
    if (!reply || capacity < headSize || !address || port <= 0 || port > 0xFFFF) return 0;
    std::memset(m_Connection.address, 0, sizeof m_Connection.address);
    // One byte less than the array is copied, so the cleared last byte still ends the text.
    std::memcpy(m_Connection.address, address, strnlen(address, sizeof m_Connection.address - 1));
    m_Connection.port = static_cast<uint16_t>(port);
    if (!Open(m_Connection.address, port) ||
        m_Commucation.SendAll(m_Connection, reinterpret_cast<const char*>(m_RequestBuffer), m_nSendLength) != 1) {
        m_Commucation.Close(m_Connection);
        return 0;
    }
    std::memset(reply, 0, static_cast<size_t>(capacity));
    m_Commucation.BeginReply();
    int received = 0;
    // -1 until enough bytes have come to read the head; Fail logs it as such when the reply ends
    // earlier.
    int32_t total = -1;
    for (;;) {
        bool timedOut = false;
        // The room left is never zero here, because a full buffer has already led to a break or a
        // refusal below.
        const int chunk = m_Commucation.Receive(m_Connection, reply + received,
                                                std::min(capacity - received, kReceiveChunkSize), &timedOut);
        if (chunk <= 0) {
            // Only a time-out counts as Silent or Held. A closed peer, a failed receive or a
            // cancelled wait leaves timedOut false and ends as NoAnswer or Cut.
            if (timedOut) return Fail(received == 0 ? Outcome::Silent : Outcome::Held, reply, received, total, port);
            if (received == 0) return Fail(Outcome::NoAnswer, reply, received, total, port);
            return Fail(Outcome::Cut, reply, received, total, port);
        }
        received += chunk;
        if (total < 0 && received >= headSize) {
            total = AnnouncedReplyLength(reply, received, headSize);
            // NOTE: a head announcing less than itself is a lie like one
            // announcing more than the buffer: nothing of it is handed on.
            if (total < headSize) return Fail(Outcome::Refused, reply, received, total, port);
        }
        // An oversized reply is refused as soon as its head is read, without filling the buffer
        // first.
        if (total > capacity || (total < 0 && received == capacity))
            return Fail(Outcome::Refused, reply, received, total, port);
        if (total >= 0 && received >= total) break;
    }
    m_Commucation.Close(m_Connection);
    // Bytes past the announced end are not the reply's.
    if (received > total) std::memset(reply + total, 0, static_cast<size_t>(received - total));
    m_Outcome = Outcome::Whole;
    m_nReceivedLength = total;
    return total;
}

int CConnNewServer::Fail(Outcome outcome, char* reply, int received, int32_t announced, int port) {
    m_Outcome = outcome;
    m_Commucation.Close(m_Connection);
    // Stays null for NoAnswer and Silent, which therefore write no log line.
    const char* what = nullptr;
    switch (outcome) {
    case Outcome::Held: what = "held after"; break;
    case Outcome::Cut: what = "cut after"; break;
    case Outcome::Refused: what = "refused after"; break;
    default: break;
    }
    if (what) {
        char line[192];
        std::snprintf(line, sizeof line, "history reply %s %d bytes, its head announcing %d (%s:%d)\r\n", what,
                      received, static_cast<int>(announced), m_Connection.address, port);
        WriteDownLoadLog(line);
    }
    // Exchange zeroed the whole buffer before reading, so clearing the received bytes leaves all
    // of it zero.
    std::memset(reply, 0, static_cast<size_t>(received));
    return 0;
}
