/*
 * Turns parallel lists of names and addresses into station records, probes them one after another
 * and writes both lists back in ranked order. RankStations drives it all: BuildStations pairs the
 * lists by index, ProbeStation fills in time and load, and SortStationsByScore orders the records.
 * A field left at -1 marks something not measured and sends the station to the end. The probes
 * block the caller, so the total wait grows with the number of stations.
 */
#include "account/DlgTestServer.h"

#include <cerrno>
#include <cstdlib>
#include <exception>
#include <utility>

#include "account/LoginTimeouts.h"
#include "feed/AgentEnvelope.h"
#include "feed/Parse.h"
#include "platform/Clock.h"
#include "platform/TcpSocket.h"

namespace {
constexpr size_t kIpLimit = 15;
constexpr size_t kNameLimit = 127;
constexpr int kReplyLimit = 64;
}  // namespace

// Appends to the names already held, whereas SetStationAddresses replaces its list. Pairing is by
// index, so name 0 belongs to address 0.
void CDlgTestServer::SetStationNames(const std::vector<std::string>& names) {
    m_Names.insert(m_Names.end(), names.begin(), names.end());
}

void CDlgTestServer::SetStationAddresses(const std::vector<std::string>& addresses) { m_Addresses = addresses; }

void CDlgTestServer::GetStationNames(std::vector<std::string>& names) const {
    for (size_t i = 0; i < names.size() && i < m_Names.size(); ++i) names[i] = m_Names[i];
}

void CDlgTestServer::GetStationAddresses(std::vector<std::string>& addresses) const {
    if (!m_Addresses.empty()) addresses = m_Addresses;
}

void CDlgTestServer::ClearStations() { m_Stations.clear(); }

void CDlgTestServer::BuildStations() {
    ClearStations();
    for (size_t i = 0; i < m_Addresses.size(); ++i) {
        const std::string& address = m_Addresses[i];
        const size_t colon = address.find(':');
        if (colon == std::string::npos || colon == 0) continue;
        // NOTE: an address without a name of its own is left out, as a name
        // that is too long is.
        if (i >= m_Names.size()) continue;
        auto station = std::make_unique<StationRecord>();
        station->ip = address.substr(0, colon);
        station->port = std::atoi(address.c_str() + colon + 1);
        station->name = m_Names[i];
        if (station->ip.size() > kIpLimit || station->name.size() > kNameLimit) continue;
        m_Stations.push_back(std::move(station));
    }
}

bool CDlgTestServer::RankStations() {
    BuildStations();
    if (m_Stations.empty()) return false;
    for (const auto& station : m_Stations) {
        ProbeStation(*station);
        // The probe's return value is not needed: an unmeasured station keeps -1 in both fields
        // and scores -2, while load 150 and 20 ms give 170.
        station->score = station->load + station->ms;
    }
    SortStationsByScore(m_Stations);
    // Both lists are rebuilt from the records, so they stay parallel and lose the entries
    // BuildStations left out. When there is no station at all they are not touched.
    m_Names.clear();
    m_Addresses.clear();
    for (const auto& station : m_Stations) {
        m_Names.push_back(station->name);
        m_Addresses.push_back(station->ip + ":" + std::to_string(station->port));
    }
    return true;
}

void SortStationsByScore(std::vector<std::unique_ptr<StationRecord>>& stations) {
    for (bool swapped = true; swapped;) {
        swapped = false;
        for (size_t i = 0; i + 1 < stations.size(); ++i) {
            const int32_t first = stations[i]->score;
            const int32_t second = stations[i + 1]->score;
            // Swaps only when the second is strictly better and not negative, which keeps ties in
            // order and lets the loop end. Scores -2, 300, 120 become 300, 120, -2 in the first
            // pass and 120, 300, -2 in the second.
            if ((first < 0 && second >= 0) || (second >= 0 && second < first)) {
                std::swap(stations[i], stations[i + 1]);
                swapped = true;
            }
        }
    }
}

std::string StationProbeRequest() {
    std::string request = "RZINFO";
    request += '\x01';
    request += "000020";
    request += '\x01';
    request += "30";
    request += '\x01';
    request += '\x02';
    request += '\x11';
    request += '\x05';
    return request;
}

std::optional<int32_t> LoadOfProbeReply(const std::string& reply) {
    try {
        CParse parse;
        parse.Parse(reply);
        std::string load = parse.GetField(0, 0, 0);
        if (load.empty()) load = "100";
        // The step through float rounds before the cast cuts off: "0.29" times 100 is just under
        // 29 as a double and would become 28, but as a float it is 29.
        return static_cast<int32_t>(static_cast<float>(std::atof(load.c_str()) * 100.0));
    } catch (const std::exception&) {
        return std::nullopt;
    }
}

bool ProbeStation(StationRecord& station) {
    const int64_t waitUs = g_LoginTimeouts.stationProbeMs * 1000;
    platform::TcpSocket socket;
    // Non-blocking while connecting, so that WaitWritable limits the wait instead of the system's
    // own connect timeout.
    if (!socket.Create() || !socket.SetBlocking(false)) return false;
    const int started = socket.StartConnect(station.ip, static_cast<uint16_t>(station.port));
    if (started != 0 && started != EINPROGRESS) return false;
    // A failed connect also makes a socket writable, so the pending error has to be read as well.
    if (socket.WaitWritable(waitUs) != platform::WaitResult::Ready || socket.ConnectError() != 0) return false;
    if (!socket.SetBlocking(true)) return false;
    const std::string request = StationProbeRequest();
    // Taken after the connect, so ms covers the request and its reply but not the connection
    // setup.
    const int64_t sentAt = platform::TickCountMs();
    if (!socket.SendAll(request.data(), static_cast<int>(request.size()), static_cast<int>(g_LoginTimeouts.stationProbeMs)))
        return false;
    if (socket.WaitReadable(waitUs) != platform::WaitResult::Ready) return false;
    char reply[kReplyLimit];
    const int received = socket.Receive(reply, kReplyLimit);
    if (received < 0) return false;
    // The peer closed without sending: the probe succeeds, yet ms and load stay -1 and the station
    // ranks with the unreachable ones.
    if (received == 0) return true;
    // NOTE: a reply the agent-message parser rejects is measured but counts
    // as unreachable: it says nothing of the station's load.
    const std::optional<int32_t> load = LoadOfProbeReply(std::string(reply, received));
    if (!load) return false;
    station.ms = static_cast<int32_t>(platform::TickCountMs() - sentAt);
    station.load = *load;
    return true;
}
