/*
 * Checks how agent stations are probed, scored and sorted. The first tests feed the sorting and
 * the probe format directly; the others give CDlgTestServer names and addresses, paired by
 * position, let RankStations probe local peers and read the new order back. A score is the
 * reported load plus the round-trip time in milliseconds, and a negative score marks a station
 * that gave no usable answer.
 */
#include <gtest/gtest.h>

#include "account/DlgTestServer.h"
#include "account/tests/LoginTestWorld.h"
#include "testing/StationProbePeer.h"

namespace {

std::unique_ptr<StationRecord> Scored(const char* name, int32_t score) {
    auto station = std::make_unique<StationRecord>();
    station->name = name;
    station->score = score;
    return station;
}

std::vector<std::string> NamesOf(const std::vector<std::unique_ptr<StationRecord>>& stations) {
    std::vector<std::string> names;
    for (const auto& station : stations) names.push_back(station->name);
    return names;
}

using MasterStations = LoginTestWorld;

}  // namespace

TEST(StationRanking, LowerScoresGoFirstNegativeOnesLastAndTiesKeepTheirOrder) {
    std::vector<std::unique_ptr<StationRecord>> stations;
    // The equal scores -2 and 150 each appear twice, so an unstable sort could swap "unreached"
    // with "closed" or "tie-a" with "tie-b" and fail the test.
    stations.push_back(Scored("unreached", -2));
    stations.push_back(Scored("slow", 300));
    stations.push_back(Scored("fast", 90));
    stations.push_back(Scored("tie-a", 150));
    stations.push_back(Scored("tie-b", 150));
    stations.push_back(Scored("closed", -2));
    SortStationsByScore(stations);
    EXPECT_EQ(NamesOf(stations), (std::vector<std::string>{"fast", "tie-a", "tie-b", "slow", "unreached", "closed"}));
}

TEST(StationRanking, TheProbeIsTwentyBytesAndTheLoadIsReadFromTheFirstField) {
    const std::string probe = StationProbeRequest();
    // The literal is split because a hex escape takes in the digits that follow it: "\x01" joined
    // to "000020" would be read as one escape. The explicit 20 must match the bytes written.
    EXPECT_EQ(probe, std::string("RZINFO\x01" "000020\x01" "30\x01\x02\x11\x05", 20));
    // The load is the reported number times 100, so "0.5" gives 50 and "1.25" gives 125. An empty
    // field counts as 10000, which ranks the station far back, while a reply of another format
    // gives no value.
    EXPECT_EQ(LoadOfProbeReply(StationLoadReply("0.5")), 50);
    EXPECT_EQ(LoadOfProbeReply(StationLoadReply("")), 10000);
    EXPECT_EQ(LoadOfProbeReply(StationLoadReply("1.25")), 125);
    EXPECT_FALSE(LoadOfProbeReply("HELLO").has_value());
}

TEST_F(MasterStations, EveryStationIsProbedAndTheBestComesFirst) {
    // Loads of 300 and 50: the light station stays first unless its round trip takes 250 ms longer
    // than the busy one's.
    CStationProbePeer busy("3");
    CStationProbePeer light("0.5");
    CStationProbePeer closing("", CStationProbePeer::Behaviour::CloseAtOnce);
    CStationProbePeer silent("", CStationProbePeer::Behaviour::Silent);
    CStationProbePeer garbled("", CStationProbePeer::Behaviour::NotAnAgentMessage);
    for (CStationProbePeer* peer : {&busy, &light, &closing, &silent, &garbled}) ASSERT_TRUE(peer->Start());
    CDlgTestServer tester;
    tester.SetStationNames({"busy", "closing", "light", "silent", "garbled", "down"});
    tester.SetStationAddresses({busy.Address(), closing.Address(), light.Address(), silent.Address(), garbled.Address(),
                                ClosedAddress()});
    ASSERT_TRUE(tester.RankStations());
    std::vector<std::string> names(6);
    std::vector<std::string> addresses;
    tester.GetStationNames(names);
    tester.GetStationAddresses(addresses);
    EXPECT_EQ(names[0], "light");
    EXPECT_EQ(names[1], "busy");
    EXPECT_EQ(addresses[0], light.Address());
    EXPECT_EQ(tester.Stations().back()->score, -2);
    for (const auto& station : tester.Stations()) {
        if (station->name == "closing") {
            // A station that took the connection but gave no reply keeps -1 for both measurements.
            EXPECT_EQ(station->ms, -1);
            EXPECT_EQ(station->load, -1);
        }
        if (station->name == "light") {
            EXPECT_EQ(station->score, 50 + station->ms);
        }
    }
    EXPECT_EQ(light.LastRequest(), StationProbeRequest());
}

TEST_F(MasterStations, AddressesThatMakeNoStationAreLeftOutAndAnEmptyListRanksNothing) {
    CDlgTestServer empty;
    EXPECT_FALSE(empty.RankStations());
    std::vector<std::string> kept = {"x"};
    empty.GetStationAddresses(kept);
    EXPECT_EQ(kept, std::vector<std::string>{"x"}) << "the caller keeps its list";

    CStationProbePeer station("1");
    ASSERT_TRUE(station.Start());
    CDlgTestServer tester;
    tester.SetStationNames({"no port", "long ip", "good", std::string(128, 'n')});
    // Just the third pair makes a station: the first address has no host, the second has a host of
    // 17 characters, and the fourth comes with a name of 128 characters.
    tester.SetStationAddresses({":8000", "1234567890.123456:1", station.Address(), station.Address()});
    ASSERT_TRUE(tester.RankStations());
    std::vector<std::string> addresses;
    tester.GetStationAddresses(addresses);
    EXPECT_EQ(addresses, std::vector<std::string>{station.Address()});
}
