/*
 * Derives a text that identifies the machine from Linux network and disk data. GetMacAddress asks
 * the system for its interfaces, CDiskIdentity reads /sys/block, and MachineIdFrom combines their
 * results, preferring the adapter. Sources that can't be read give empty texts instead of errors.
 */
#include "account/MachineIdentity.h"

#include <ifaddrs.h>
#include <linux/if_packet.h>
#include <net/if.h>
#include <sys/socket.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <vector>

#include "common/TextTrim.h"
#include "platform/Files.h"

namespace {

constexpr size_t kMachineIdLimit = 100;

// Blanks and line ends around a text read from the system.
std::string TrimBlanks(std::string_view text) { return std::string(Trim(text, kTrimLineBlanks)); }

// A missing or unreadable file gives an empty text, the same as an empty file.
std::string ReadSmallFile(const std::filesystem::path& path) {
    std::error_code error;
    if (!std::filesystem::is_regular_file(path, error)) return {};
    return TrimBlanks(platform::ReadWholeFile(path.string()).value_or(std::string()));
}

bool IsVirtualDisk(const std::string& name) {
    // Only the start of the name counts: "sr0" and "md127" are left out, "sda" and "nvme0n1" stay.
    for (const char* prefix : {"loop", "ram", "zram", "dm-", "md", "sr", "nbd"})
        if (name.rfind(prefix, 0) == 0) return true;
    return false;
}

}  // namespace

std::string GetMacAddress() {
    ifaddrs* list = nullptr;
    if (::getifaddrs(&list) != 0) return {};
    std::string address;
    for (ifaddrs* entry = list; entry && address.empty(); entry = entry->ifa_next) {
        // getifaddrs may list an interface without an address, so the pointer is tested before its
        // family. AF_PACKET entries are the ones that carry the hardware address.
        if (!entry->ifa_addr || entry->ifa_addr->sa_family != AF_PACKET || (entry->ifa_flags & IFF_LOOPBACK)) continue;
        const auto* link = reinterpret_cast<const sockaddr_ll*>(entry->ifa_addr);
        if (link->sll_halen != 6) continue;
        // Twelve hex digits and the terminating zero.
        char text[13];
        std::snprintf(text, sizeof text, "%02x%02x%02x%02x%02x%02x", link->sll_addr[0], link->sll_addr[1],
                      link->sll_addr[2], link->sll_addr[3], link->sll_addr[4], link->sll_addr[5]);
        // An all-zero address leaves the text empty, so the loop goes on to the next interface.
        if (std::string(text) != "000000000000") address = text;
    }
    ::freeifaddrs(list);
    return address;
}

CDiskIdentity::CDiskIdentity() {
    std::error_code error;
    std::vector<std::string> disks;
    // If the directory can't be opened, the error code takes the failure and the loop has no
    // entries.
    for (const auto& entry : std::filesystem::directory_iterator("/sys/block", error))
        if (!IsVirtualDisk(entry.path().filename().string())) disks.push_back(entry.path().filename().string());
    // Directory order isn't specified; sorting makes the choice repeatable, with "sda" before
    // "sdb".
    std::sort(disks.begin(), disks.end());
    for (const std::string& disk : disks) {
        const std::filesystem::path device = std::filesystem::path("/sys/block") / disk / "device";
        std::string model = ReadSmallFile(device / "model");
        std::string serial = ReadSmallFile(device / "serial");
        // One of the two texts is enough to choose a disk; the other may stay empty.
        if (model.empty() && serial.empty()) continue;
        m_Model = model;
        m_Serial = serial;
        return;
    }
}

std::string MachineIdFrom(const std::string& macAddress, const std::string& diskModel, const std::string& diskSerial) {
    std::string id = TrimBlanks(macAddress);
    // Keeps the end of the text: of 105 characters the first 5 go. The disk text below is joined
    // after this cut, so the limit doesn't apply to it.
    if (id.size() > kMachineIdLimit) id = id.substr(id.size() - kMachineIdLimit);
    if (id.empty()) id = TrimBlanks(diskModel) + TrimBlanks(diskSerial);
    return id;
}
