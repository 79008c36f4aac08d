/*
 * Holds what the history client's jobs share: the wiring to the server list, the notices to views,
 * the set-up of a connection and a hex dump for log lines. The Notify methods look a code up in
 * the view registry, match its data types against the series kind that arrived and send the hits
 * through Post. Without a registry or a poster no notice goes out. PrepareConnection belongs
 * before a connection's first exchange, since it hands over the stop flag, timeouts and proxy.
 */
#include "history/ToolOfNewHistoryServer.h"

#include <cstdio>

#include "feed/CurrentViewOfCode.h"
#include "history/ConnNewServer.h"
#include "market/Records.h"
#include "platform/Paths.h"

namespace {

constexpr int kNewsViewNotice = 11;

// The data types whose views hear about a series kind.
bool TypeFitsKind(int dataType, int kind) {
    // SERIES_TIME falls to the default and fits nothing, so NotifyEnd has to test time-sharing
    // views on its own.
    switch (kind) {
    case SERIES_TICK: return dataType == DATATYPE_TICK;
    case SERIES_MINUTE:
        return (dataType >= DATATYPE_MIN1 && dataType <= DATATYPE_MIN15) || dataType == DATATYPE_MINUTE;
    case SERIES_MIN30:
        return (dataType >= DATATYPE_MIN30 && dataType <= DATATYPE_MIN180) || dataType == DATATYPE_THIRTY_MINUTE;
    case SERIES_DAY: return dataType >= DATATYPE_DAY && dataType <= DATATYPE_YEAR;
    default: return false;
    }
}

bool IsCompositeView(int dataType) { return dataType == 21 || dataType == 22; }

}  // namespace

CToolOfNewHistoryServer::CToolOfNewHistoryServer() : m_pServers(&HistoryServers()) {}

void CToolOfNewHistoryServer::SetHistoryServer() {
    if (m_pServers) m_ServerList = m_pServers->Entries();
    // NOTE: read with the start-up wiring, once the install folder is known.
    ReadNightExchanges(platform::InstallPath("NightExchange.ini").string());
}

CToolOfNewHistoryServer& HistoryClient() {
    static CToolOfNewHistoryServer client;
    return client;
}

void CToolOfNewHistoryServer::Post(int wParam, const std::string& code) const {
    if (m_Post) m_Post(wParam, code.substr(0, 6));
}

void CToolOfNewHistoryServer::NotifyPage(const std::string& code, int kind) const {
    if (!m_pViewOfCode) return;
    // The walk goes on after a match, so a code with two entries gets notices for both.
    for (const VIEW_CODE& entry : m_pViewOfCode->ViewCodes()) {
        if (entry.code != code) continue;
        for (int dataType : entry.dataTypes) {
            if (IsCompositeView(dataType)) Post(kNewsViewNotice, code);
            else if (TypeFitsKind(dataType, kind)) Post(dataType, code);
        }
    }
}

void CToolOfNewHistoryServer::NotifyEnd(const std::string& code, int kind, int attempts) const {
    if (!m_pViewOfCode) return;
    for (const VIEW_CODE& entry : m_pViewOfCode->ViewCodes()) {
        if (entry.code != code) continue;
        for (int dataType : entry.dataTypes) {
            // For SERIES_TIME, tick views are told at any attempt count but time-sharing views
            // only from the second: attempts 1 posts DATATYPE_TICK alone, 2 posts both.
            const bool timeSharing = kind == SERIES_TIME && (dataType == DATATYPE_TICK ||
                                                             (dataType == DATATYPE_TIME_SHARING && attempts >= 2));
            if (IsCompositeView(dataType)) Post(kNewsViewNotice, code);
            else if (TypeFitsKind(dataType, kind) || timeSharing) Post(dataType, code);
        }
        return;  // the first entry of the code only
    }
}

// Unlike the other two, this sends no kNewsViewNotice.
void CToolOfNewHistoryServer::NotifyGap(const std::string& code, int kind) const {
    if (!m_pViewOfCode) return;
    for (const VIEW_CODE& entry : m_pViewOfCode->ViewCodes()) {
        if (entry.code != code) continue;
        for (int dataType : entry.dataTypes)
            if (TypeFitsKind(dataType, kind)) Post(dataType, code);
        return;
    }
}

void CToolOfNewHistoryServer::PrepareConnection(CConnNewServer& connection) const {
    connection.Transport().SetCancelFlag(m_pCancel);
    // Zero, the default, leaves the transport's own timeout in place.
    if (m_nReceiveTimeoutMs > 0) connection.Transport().SetReceiveTimeout(m_nReceiveTimeoutMs);
    if (m_nSilenceTimeoutMs > 0) connection.Transport().SetSilenceTimeout(m_nSilenceTimeoutMs);
    if (!m_ProxySource) return;
    HISTORY_PROXY_SETTINGS settings;
    const HistoryProxyChoice choice = m_ProxySource(settings);
    connection.SetProxy(choice, settings);
}

std::string ReplyBytesForLog(const char* reply, int length) {
    constexpr int kShown = 34;
    std::string text = std::to_string(length) + " bytes:";
    char hex[4];
    for (int i = 0; reply && i < length && i < kShown; ++i) {
        // The cast keeps bytes from 0x80 up at two digits, as a signed char would widen to eight.
        // Bytes 0A FF give "2 bytes: 0A FF".
        std::snprintf(hex, sizeof hex, " %02X", static_cast<unsigned char>(reply[i]));
        text += hex;
    }
    return text;
}
