/*
 * Packs the whole code list into one framed message and tries up to three times to send it.
 * SetIdentity belongs before the first send, because the user name and machine id go into the
 * body. SendNewTikCode holds m_SendTurn from the open check through the retries to the next
 * package number, so a second caller waits and cannot reuse the number.
 */
#include "feed/SubscriptionRequest.h"

#include <chrono>
#include <cstdio>
#include <thread>

#include "common/LogWriters.h"
#include "feed/AgentControlFrame.h"
#include "feed/AgentEnvelope.h"
#include "feed/PluginCodeList.h"
#include "platform/Text.h"

namespace {

constexpr int kSendAttempts = 3;
constexpr int kSent = 3;
constexpr char kSubscriptionType[] = " 5";
constexpr char kBodyStart = 0x11;

}  // namespace

std::string BuildSubscriptionRequest(const std::vector<std::string>& codes, std::string_view userName,
                                     std::string_view machineId, int packageNumber) {
    const size_t count = codes.size() < kMaxSubscribedCodes ? codes.size() : kMaxSubscribedCodes;
    char number[16];
    std::string body(1, kBodyStart);
    std::snprintf(number, sizeof number, "%03d", packageNumber % 1000);
    body += number;
    body += platform::GbkToUpper(userName);
    body += kFieldEnd;
    body += machineId;
    body += kFieldEnd;
    std::snprintf(number, sizeof number, "%04d", static_cast<int>(count));
    body += number;
    body += kFieldEnd;
    for (size_t i = 0; i < count; ++i) {
        // Codes have no separator, so each takes exactly six bytes: "1234567" is cut to "123456"
        // and "600" gets three blanks.
        std::string code = codes[i].substr(0, 6);
        code.resize(6, ' ');
        body += code;
    }
    body += {kFieldEnd, kRecordEnd, kTableEnd};
    // The 2 stands for the check byte and the end byte, appended later because the check byte is
    // computed over the finished header and body.
    const int total = kAgentHeaderSize + static_cast<int>(body.size()) + 2;
    std::string message = FormatAgentHeader(kSubscriptionType, total, LengthPadding::Zeros) + body;
    message += static_cast<char>(
        AgentCheckByte(reinterpret_cast<const uint8_t*>(message.data()), static_cast<int>(message.size())));
    message += kMessageEnd;
    return message;
}

CSubscriptionRequest::CSubscriptionRequest(CPluginCodeList& pluginCodes, SendFunction send, IsOpenFunction isOpen)
    : m_PluginCodes(pluginCodes), m_Send(std::move(send)), m_IsOpen(std::move(isOpen)) {}

void CSubscriptionRequest::SetIdentity(std::string userName, std::string machineId) {
    std::lock_guard turn(m_SendTurn);
    m_UserName = std::move(userName);
    m_MachineId = std::move(machineId);
}

int CSubscriptionRequest::SendNewTikCode(std::vector<std::string> codes) {
    // Merged before the empty check, so the plug-in's codes alone are enough for a request.
    m_PluginCodes.MergeInto(codes);
    if (codes.empty()) return 0;
    std::lock_guard turn(m_SendTurn);
    if (!m_IsOpen || !m_IsOpen()) return -1;
    const std::string message = BuildSubscriptionRequest(codes, m_UserName, m_MachineId, m_nPackageNumber);
    for (int attempt = 0; attempt < kSendAttempts; ++attempt) {
        if (m_Send && m_Send(message.data(), static_cast<int>(message.size())) == kSent) break;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
        WriteDownLoadLog("发送失败: " + message);
        WriteDownLoadLog("CMainFrame::SendNewTikCode发送请求数据失败：" + message + "\r\n");
    }
    // Reached after a success and after three failed attempts alike. The number runs from 0 to
    // 999: 998 becomes 999, and 999 becomes 0.
    m_nPackageNumber = m_nPackageNumber > 998 ? 0 : m_nPackageNumber + 1;
    return 1;
}

int CSubscriptionRequest::PackageNumber() const {
    std::lock_guard turn(m_SendTurn);
    return m_nPackageNumber;
}
