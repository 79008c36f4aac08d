#pragma once
// One request to the history server: the builders write it into a fixed
// 1024-byte buffer, and Transact carries it to one server and brings back
// its reply into the caller's bounded buffer.
#include <atomic>
#include <cstdint>

#include "history/Commucation.h"
#include "history/HistoryProtocol.h"
#include "history/HistoryProxy.h"
#include "history/HistoryServerList.h"

class CConnNewServer {
public:
    CConnNewServer() = default;
    virtual ~CConnNewServer() = default;
    CConnNewServer(const CConnNewServer&) = delete;
    CConnNewServer& operator=(const CConnNewServer&) = delete;

    // Each returns 1 when the request was built, 0 when an input is missing
    // or does not fit.
    int BuildCodeListRequest(const char* codes, int lengthInBytes);
    int BuildRangeRequest(const char* code, const char* startTime, const char* endTime, int32_t requestCode);
    int BuildDirectRequest(const char* code, const char* startTime, int directionFlag, int32_t requestCode);
    int BuildNewsRequest(const char* firstStamp, const char* secondStamp);
    // The request code of a series kind by the direct flag; kept in the object.
    int GetRequestCode(int kind);

    // How the last exchange ended.
    enum class Outcome {
        Whole,      // the reply as long as its head announces
        NoAnswer,   // no connection, the request not sent, or closed before a byte
        Silent,     // no byte of the reply within the silence wait
        Held,       // bytes of the reply, then nothing within the silence wait or the whole-reply bound
        Cut,        // closed before the length its head announces
        Refused,    // a head announcing less than itself or more than the buffer holds
    };

    // One exchange with a history or snapshot server (34-byte reply head) or
    // a news server (23-byte head): the length of the whole reply received,
    // or 0 for any other outcome (logged, the buffer cleared).
    int Transact(char* reply, int capacity, const char* address, int port);
    int TransactNews(char* reply, int capacity, const char* address, int port);

    void SetDirectFlag(int flag) { m_nDirectFlag = flag; }
    int DirectFlag() const { return m_nDirectFlag; }
    int32_t RequestCode() const { return m_nRequestCode; }
    const uint8_t* RequestBytes() const { return m_RequestBuffer; }
    int SendLength() const { return m_nSendLength; }
    Outcome LastOutcome() const { return m_Outcome; }
    // What a server walk's exchange gives for `received`: kSilentServer for
    // a silent server or one that held its reply, so that the walk moves on
    // to the next one at once.
    int WalkResult(int received) const {
        return received <= 0 && (m_Outcome == Outcome::Silent || m_Outcome == Outcome::Held) ? kSilentServer
                                                                                               : received;
    }
    int ReceivedLength() const { return m_nReceivedLength; }

    CCommucation& Transport() { return m_Commucation; }
    // Exchanges go through the proxy (a copy of the block is kept), or are
    // refused when the proxy settings could not be used.
    void SetProxy(HistoryProxyChoice choice, const HISTORY_PROXY_SETTINGS& settings = {});

private:
    bool Open(const char* address, int port);
    int Exchange(char* reply, int capacity, const char* address, int port, int headSize);
    // Logs why the exchange gave nothing, clears the bytes read and closes.
    int Fail(Outcome outcome, char* reply, int received, int32_t announced, int port);
    void BeginRequest(int32_t requestCode);
    void FinishRequest(int length, bool withVersionByte);
    void PutText(int offset, int width, const char* text);
    void PutInt32(int offset, int32_t value);
    void PutInt16(int offset, int16_t value);

    int32_t m_nRequestCode = 0;
    int32_t m_nReserved = 0;  // offset 41 of a direct request
    uint8_t m_RequestBuffer[kRequestBufferSize] = {};
    int32_t m_nSendLength = 0;
    int32_t m_nReceivedLength = 0;
    int32_t m_nCategoryCount = 0;
    int16_t m_CategoryIds[kMaxNewsCategories] = {};
    int32_t m_nDirectFlag = 0;
    Outcome m_Outcome = Outcome::NoAnswer;
    HISTORY_CONNECTION m_Connection;
    CCommucation m_Commucation;
    HistoryProxyChoice m_ProxyChoice = HistoryProxyChoice::Direct;
    HISTORY_PROXY_SETTINGS m_Proxy;
};
