#pragma once
// The master-station tester: holds the agent servers' names and addresses,
// probes every station over TCP and ranks them by load plus round-trip
// time, best first. It never shows a window of its own.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

struct StationRecord {
    std::string ip;  // dotted IPv4, at most 15 characters
    int32_t port = 0;
    std::string name;  // at most 127 characters
    int32_t ms = -1;
    int32_t load = -1;
    int32_t score = -1;
};

class CDlgTestServer {
public:
    static constexpr uint32_t kTemplateId = 552;

    void SetStationNames(const std::vector<std::string>& names);
    void SetStationAddresses(const std::vector<std::string>& addresses);
    // False when no address makes a station.
    bool RankStations();
    // Copies over the caller's entries 0, 1, ... up to the shorter list.
    void GetStationNames(std::vector<std::string>& names) const;
    // Replaces the caller's list unless the tester's is empty.
    void GetStationAddresses(std::vector<std::string>& addresses) const;
    void ClearStations();

    const std::vector<std::unique_ptr<StationRecord>>& Stations() const { return m_Stations; }

private:
    void BuildStations();

    std::vector<std::string> m_Names;
    std::vector<std::string> m_Addresses;
    std::vector<std::unique_ptr<StationRecord>> m_Stations;  // Owned.
};

// One probe: true when the station answered or closed; ms and load are set
// only when it sent something.
bool ProbeStation(StationRecord& station);
// The 20-byte probe request.
std::string StationProbeRequest();
// The load of a reply, times 100: its first field, "100" when that is empty;
// empty when the reply is no agent message.
std::optional<int32_t> LoadOfProbeReply(const std::string& reply);
// Lower is better; negative scores go last; equal scores keep their order.
void SortStationsByScore(std::vector<std::unique_ptr<StationRecord>>& stations);
