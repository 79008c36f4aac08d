#pragma once
// What identifies this machine to the agent server: the first network
// adapter's hardware address, else the first disk's model and serial number.
#include <string>

// The first adapter's six address bytes as 12 lower-case hex digits (the
// loopback is no adapter); empty when there is none.
std::string GetMacAddress();

// The model and serial number of the first disk that tells them; each empty
// when it can't be read.
class CDiskIdentity {
public:
    CDiskIdentity();
    const std::string& ModelNumber() const { return m_Model; }
    const std::string& SerialNumber() const { return m_Serial; }

private:
    std::string m_Model;
    std::string m_Serial;
};

// The adapter address trimmed, its last 100 characters when longer; when it
// is empty, the disk's trimmed model and serial number joined.
std::string MachineIdFrom(const std::string& macAddress, const std::string& diskModel, const std::string& diskSerial);
