#pragma once
// A history server for tests and the demo provider: on 127.0.0.1 at a port
// the system picks, it reads one request a connection, answers it from the
// series it was given (one page of records at a time) and closes. Scripted
// faults bend the next replies.
#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <ctime>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "market/NewsTitle.h"
#include "market/Records.h"
#include "platform/TcpSocket.h"

// A request as the peer read it off the wire.
struct HistoryPeerRequest {
    std::string bytes;
    int32_t requestCode = 0;
    std::string code;
    std::string startTime;
    std::string endTime;
    int direction = -1;
};

class CHistoryServerPeer {
public:
    enum class Fault {
        None,
        Silence,           // reads the request, never answers, holds the connection
        CutReply,          // head and half the records, then closes
        BadMagic,          // "LUMEX" in place of the magic
        WrongTotalLength,  // announces the fault parameter as the total length
        Oversized,         // announces the fault parameter as the total, sends the head, closes
        CloseAfterBytes,   // the first `parameter` bytes of the reply, then closes
        HoldAfterBytes,    // the first `parameter` bytes of the reply, then holds the connection
        Drip,              // the reply a byte every `parameter` milliseconds, until the client closes
        NoTitleCount,      // a news reply whose head counts no titles, its records following
    };

    CHistoryServerPeer();
    ~CHistoryServerPeer();
    CHistoryServerPeer(const CHistoryServerPeer&) = delete;
    CHistoryServerPeer& operator=(const CHistoryServerPeer&) = delete;

    bool Start(uint16_t port = 0);
    void Stop();
    uint16_t Port() const { return m_Listener.Port(); }
    std::string Entry() const { return "127.0.0.1:" + std::to_string(Port()); }

    // Records of a code, ascending in time. Kind 4 (time-sharing) shares the
    // minute series, as the requests do.
    void SetBars(const std::string& code, int kind, std::vector<stock> bars);
    void SetTicks(const std::string& code, std::vector<HISTORY_TIK_RECORD> ticks);
    // Titles ascending by their receipt time.
    void SetNewsTitles(std::vector<NEWS_TITLE> titles);
    // Records a reply holds at most: bars and ticks.
    void SetPageSizes(int bars, int ticks);
    // The record a snapshot request gets for the code (its code field set by
    // the peer); a code without one gets an empty record.
    void SetSnapshot(const std::string& code, const SNAPSHOT_REPLY_RECORD& record);
    // While held, snapshot requests wait for their answers (until released
    // or the peer stops), so that a test sees the terminal before the batch.
    void HoldSnapshots(bool held);
    size_t HeldSnapshotRequests() const;
    // The next `times` replies (all when negative) carry the fault.
    void SetFault(Fault fault, int64_t parameter = 0, int times = -1);

    std::vector<HistoryPeerRequest> Requests() const;
    size_t RequestCount() const;

    // A seeded walk of `count` bars ending at `last` (minute, 30-minute or
    // day spacing by kind) or ticks a few seconds apart.
    static std::vector<stock> GenerateBars(int kind, const std::string& lastTime14, int count, int32_t basePrice,
                                           uint32_t seed);
    // A tick at `epoch` read in UTC, as the peer reads its times (they carry
    // no zone); its other fields zero.
    static HISTORY_TIK_RECORD TickAt(time_t epoch);
    static std::vector<HISTORY_TIK_RECORD> GenerateTicks(const std::string& lastTime14, int count, int32_t basePrice,
                                                         uint32_t seed);

private:
    void Serve();
    void Answer(platform::TcpSocket& client);
    bool ReadRequest(platform::TcpSocket& client, HistoryPeerRequest& request);
    std::string ReplyTo(const HistoryPeerRequest& request);
    std::string SeriesReply(const HistoryPeerRequest& request);
    std::string SnapshotReply(const HistoryPeerRequest& request);
    std::string NewsReply(const HistoryPeerRequest& request);
    std::pair<Fault, int64_t> TakeFault();
    void SendWithFault(platform::TcpSocket& client, std::string reply, Fault fault, int64_t parameter);
    // Until the client closes the connection or the peer stops.
    void HoldUntilClosed(platform::TcpSocket& client);

    platform::TcpListener m_Listener;
    std::thread m_Thread;
    std::atomic<bool> m_bStopping{false};
    mutable std::mutex m_Lock;
    std::map<std::pair<std::string, int>, std::vector<stock>> m_Bars;
    std::map<std::string, std::vector<HISTORY_TIK_RECORD>> m_Ticks;
    std::vector<NEWS_TITLE> m_NewsTitles;
    std::map<std::string, SNAPSHOT_REPLY_RECORD> m_Snapshots;
    bool m_bSnapshotsHeld = false;
    size_t m_nHeldSnapshots = 0;
    std::condition_variable m_SnapshotGate;
    int m_nBarPage = 500;
    int m_nTickPage = 1000;
    Fault m_Fault = Fault::None;
    int64_t m_nFaultParameter = 0;
    int m_nFaultTimes = 0;
    std::vector<HistoryPeerRequest> m_Requests;
};
