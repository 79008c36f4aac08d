#pragma once
// The subscription request: the whole list of codes on screen (and those
// kept without a view) sent as one agent message of type " 5". Requests
// from the user-interface thread and the plug-in's thread go out one at a
// time, each with the next package number.
#include <functional>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

class CPluginCodeList;

constexpr int kMaxSubscribedCodes = 340;

// The request's bytes: header with the zero-padded total length, body,
// check byte and 0x05. Codes beyond the 340th are left out.
std::string BuildSubscriptionRequest(const std::vector<std::string>& codes, std::string_view userName,
                                     std::string_view machineId, int packageNumber);

class CSubscriptionRequest {
public:
    // TCP_Send's shape: 3 when the bytes were sent.
    using SendFunction = std::function<int(const char* bytes, int length)>;
    using IsOpenFunction = std::function<bool()>;

    CSubscriptionRequest(CPluginCodeList& pluginCodes, SendFunction send, IsOpenFunction isOpen);

    // The logged-in user and the machine id the login request carried.
    void SetIdentity(std::string userName, std::string machineId);
    // Merges the plug-in's codes and sends. 0 for an empty list, -1 when the
    // connection is closed, 1 after the sending attempts.
    int SendNewTikCode(std::vector<std::string> codes);
    int PackageNumber() const;

private:
    CPluginCodeList& m_PluginCodes;
    SendFunction m_Send;
    IsOpenFunction m_IsOpen;
    std::string m_UserName;
    std::string m_MachineId;
    int m_nPackageNumber = 0;
    mutable std::mutex m_SendTurn;
};
