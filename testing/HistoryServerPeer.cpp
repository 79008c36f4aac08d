/*
 * Plays a history server for tests: it answers requests from data set beforehand and can spoil its
 * replies. Its own thread takes one connection at a time, reads a single request, records it,
 * builds the whole reply and sends it, with a fault if one is pending. The setters and counters
 * may be called meanwhile, so the data, the request list and the fault share one lock. Stopping
 * raises a flag, wakes a held snapshot and joins the thread. The generators make repeatable bars
 * and ticks for the setters.
 */
#include "testing/HistoryServerPeer.h"

#include <algorithm>
#include <cstring>
#include <ctime>
#include <random>

namespace {

// Messages open with "LUMEK" and carry their total length at byte 5. A request has its code at
// byte 14; a series reply has its status at 18 and its record count at 29, while the shorter news
// head has the count at 18.
constexpr int kHeadSize = 18;
constexpr int kReplyHeadSize = 34;
constexpr int kNewsHeadSize = 23;
constexpr int kLargestRequest = 1024;
constexpr int kIoTimeoutMs = 5000;
constexpr int32_t kNoData = 400101;
constexpr int kNewsPage = 200;

// Fields lie at unaligned offsets such as 5, hence the memcpy in host byte order. A field that
// does not fit reads as 0.
int32_t Int32At(const std::string& bytes, size_t offset) {
    int32_t value = 0;
    if (offset + 4 <= bytes.size()) std::memcpy(&value, bytes.data() + offset, 4);
    return value;
}

std::string TextAt(const std::string& bytes, size_t offset, size_t width) {
    if (offset + width > bytes.size()) return {};
    const char* at = bytes.data() + offset;
    return std::string(at, strnlen(at, width));
}

void PutInt32(std::string& bytes, size_t offset, int32_t value) { std::memcpy(&bytes[offset], &value, 4); }

// YYYYMMDDHHMMSS as a number; 0 for a text that does not start with 14 digits.
uint64_t TimeKey(const std::string& text) {
    if (text.size() < 14) return 0;
    uint64_t key = 0;
    for (size_t i = 0; i < 14; ++i) {
        if (text[i] < '0' || text[i] > '9') return 0;
        key = key * 10 + static_cast<uint64_t>(text[i] - '0');
    }
    return key;
}

// Gives the same kind of number as `TimeKey`, so the two compare directly: 09:30 on 5 January 2024
// is 20240105093000. A day bar has a time of zero and so sorts before any later moment of its day.
uint64_t BarKey(const stock& bar, int kind) {
    const uint64_t date = static_cast<uint64_t>(bar.year) * 10000 + bar.month * 100u + bar.day;
    if (kind == SERIES_DAY) return date * 1000000;
    return date * 1000000 + bar.hour * 10000u + bar.minute * 100u;
}

uint64_t TickKey(const HISTORY_TIK_RECORD& tick) {
    const uint64_t date = static_cast<uint64_t>(tick.year) * 10000 + tick.month * 100u + tick.day;
    return date * 1000000 + tick.hour * 10000u + tick.minute * 100u + tick.second;
}

// Reads the digits as UTC, and `PartsOf` splits them in UTC again, so the machine's time zone
// never shifts a generated stamp. The text must have all 14 digits.
time_t EpochOf(const std::string& text) {
    std::tm parts{};
    parts.tm_year = std::stoi(text.substr(0, 4)) - 1900;
    parts.tm_mon = std::stoi(text.substr(4, 2)) - 1;
    parts.tm_mday = std::stoi(text.substr(6, 2));
    parts.tm_hour = std::stoi(text.substr(8, 2));
    parts.tm_min = std::stoi(text.substr(10, 2));
    parts.tm_sec = std::stoi(text.substr(12, 2));
    return timegm(&parts);
}

std::tm PartsOf(time_t epoch) {
    std::tm parts{};
    gmtime_r(&epoch, &parts);
    return parts;
}

// The page of `records` that a request asks for: a range from start to end
// in time order, or the page next to the start, older (direction 1) or newer.
template <typename Record, typename KeyOf>
std::vector<Record> PageOf(const std::vector<Record>& records, const HistoryPeerRequest& request, size_t pageSize,
                           KeyOf keyOf) {
    // The records must be in ascending time order. With keys 1 to 10, a page size of 3 and start
    // 5, direction 1 gives 2, 3, 4 and any other direction gives 6, 7, 8. The start itself is left
    // out, so paging on from an edge record does not repeat it. A range includes both its ends.
    const uint64_t start = TimeKey(request.startTime);
    std::vector<Record> page;
    const bool range = request.requestCode >= 160003 && request.requestCode <= 160009;
    if (range) {
        const uint64_t end = TimeKey(request.endTime);
        for (const Record& record : records)
            if (keyOf(record) >= start && keyOf(record) <= end && page.size() < pageSize) page.push_back(record);
        return page;
    }
    if (request.direction == 1) {
        auto stop = std::find_if(records.begin(), records.end(), [&](const Record& r) { return keyOf(r) >= start; });
        const auto from = stop - std::min<std::ptrdiff_t>(static_cast<std::ptrdiff_t>(pageSize), stop - records.begin());
        page.assign(from, stop);
        return page;
    }
    for (const Record& record : records)
        if (keyOf(record) > start && page.size() < pageSize) page.push_back(record);
    return page;
}

// The total length at byte 5 is left zero here, since it is known only once the records are
// appended.
std::string ReplyHead(int32_t count, int32_t status) {
    std::string head(kReplyHeadSize, '\0');
    std::memcpy(head.data(), "LUMEK", 5);
    PutInt32(head, 18, status);
    PutInt32(head, 29, count);
    return head;
}

// Records are appended as raw memory, so `Record` must be a plain struct in the layout the client
// reads.
template <typename Record>
std::string SeriesBytes(const std::vector<Record>& page) {
    std::string reply = ReplyHead(static_cast<int32_t>(page.size()), page.empty() ? kNoData : 0);
    for (const Record& record : page) reply.append(reinterpret_cast<const char*>(&record), sizeof record);
    PutInt32(reply, 5, static_cast<int32_t>(reply.size()));
    return reply;
}

}  // namespace

CHistoryServerPeer::CHistoryServerPeer() = default;

CHistoryServerPeer::~CHistoryServerPeer() { Stop(); }

bool CHistoryServerPeer::Start(uint16_t port) {
    if (!m_Listener.Listen(port)) return false;
    m_Thread = std::thread([this] { Serve(); });
    return true;
}

// The flag is set under the lock so that a snapshot about to wait cannot miss the wake-up. The
// listener closes last because the thread uses it until joined.
void CHistoryServerPeer::Stop() {
    {
        std::lock_guard lock(m_Lock);
        m_bStopping = true;
    }
    m_SnapshotGate.notify_all();
    if (m_Thread.joinable()) m_Thread.join();
    m_Listener.Close();
}

void CHistoryServerPeer::SetBars(const std::string& code, int kind, std::vector<stock> bars) {
    std::lock_guard lock(m_Lock);
    // `SERIES_TIME` is filed as minute bars because no request code maps to it. Bars must be
    // oldest first, as `PageOf` relies on that order.
    m_Bars[{code, kind == SERIES_TIME ? SERIES_MINUTE : kind}] = std::move(bars);
}

void CHistoryServerPeer::SetTicks(const std::string& code, std::vector<HISTORY_TIK_RECORD> ticks) {
    std::lock_guard lock(m_Lock);
    m_Ticks[code] = std::move(ticks);
}

void CHistoryServerPeer::SetNewsTitles(std::vector<NEWS_TITLE> titles) {
    std::lock_guard lock(m_Lock);
    m_NewsTitles = std::move(titles);
}

// The code must come without trailing blanks, because `SnapshotReply` strips them before its
// lookup.
void CHistoryServerPeer::SetSnapshot(const std::string& code, const SNAPSHOT_REPLY_RECORD& record) {
    std::lock_guard lock(m_Lock);
    m_Snapshots[code] = record;
}

void CHistoryServerPeer::HoldSnapshots(bool held) {
    {
        std::lock_guard lock(m_Lock);
        m_bSnapshotsHeld = held;
    }
    m_SnapshotGate.notify_all();
}

// A request that meets an open gate is counted up and down under one lock, so only waiting ones
// show here.
size_t CHistoryServerPeer::HeldSnapshotRequests() const {
    std::lock_guard lock(m_Lock);
    return m_nHeldSnapshots;
}

void CHistoryServerPeer::SetPageSizes(int bars, int ticks) {
    std::lock_guard lock(m_Lock);
    m_nBarPage = bars;
    m_nTickPage = ticks;
}

// A positive `times` counts down with each reply, 0 means no fault, and a negative value keeps the
// fault on. The parameter is a byte count, a delay or a false length, depending on the fault.
void CHistoryServerPeer::SetFault(Fault fault, int64_t parameter, int times) {
    std::lock_guard lock(m_Lock);
    m_Fault = fault;
    m_nFaultParameter = parameter;
    m_nFaultTimes = times;
}

std::vector<HistoryPeerRequest> CHistoryServerPeer::Requests() const {
    std::lock_guard lock(m_Lock);
    return m_Requests;
}

size_t CHistoryServerPeer::RequestCount() const {
    std::lock_guard lock(m_Lock);
    return m_Requests.size();
}

// Clients are served one after another, so a held reply keeps later ones waiting too.
void CHistoryServerPeer::Serve() {
    while (!m_bStopping) {
        platform::TcpSocket client = m_Listener.Accept(50);
        if (client.IsOpen()) Answer(client);
    }
}

// The head is read first because it tells how much follows, and the length is checked before it
// sizes the buffer. A rejected request gets no reply, is not recorded and uses up no fault.
bool CHistoryServerPeer::ReadRequest(platform::TcpSocket& client, HistoryPeerRequest& request) {
    std::string bytes(kHeadSize, '\0');
    if (!client.ReceiveExactly(bytes.data(), kHeadSize, kIoTimeoutMs) || bytes.compare(0, 5, "LUMEK") != 0)
        return false;
    const int32_t total = Int32At(bytes, 5);
    if (total < kHeadSize || total > kLargestRequest) return false;
    bytes.resize(static_cast<size_t>(total));
    if (total > kHeadSize && !client.ReceiveExactly(&bytes[kHeadSize], total - kHeadSize, kIoTimeoutMs)) return false;
    request.bytes = bytes;
    request.requestCode = Int32At(bytes, 14);
    if (request.requestCode >= 160003 && request.requestCode <= 160017) {
        // Byte 40 starts the end time in a range request and is the direction in a paging one. A
        // missing direction becomes -1, which `PageOf` treats as newer.
        request.code = TextAt(bytes, 18, 7);
        request.startTime = TextAt(bytes, 25, 15);
        if (request.requestCode <= 160009) request.endTime = TextAt(bytes, 40, 15);
        else request.direction = bytes.size() > 40 ? static_cast<uint8_t>(bytes[40]) : -1;
    } else if (request.requestCode == 160019) {
        request.startTime = TextAt(bytes, 18, 17);
        request.endTime = TextAt(bytes, 35, 17);
    }
    return true;
}

void CHistoryServerPeer::Answer(platform::TcpSocket& client) {
    client.CancelWaitsOn(&m_bStopping);
    HistoryPeerRequest request;
    if (!ReadRequest(client, request)) return;
    // The fault is taken after the reply is built, so one set while a snapshot is held still
    // strikes that reply.
    std::string reply = ReplyTo(request);
    const auto [fault, parameter] = TakeFault();
    SendWithFault(client, std::move(reply), fault, parameter);
}

std::pair<CHistoryServerPeer::Fault, int64_t> CHistoryServerPeer::TakeFault() {
    std::lock_guard lock(m_Lock);
    if (m_Fault == Fault::None || m_nFaultTimes == 0) return {Fault::None, 0};
    if (m_nFaultTimes > 0) --m_nFaultTimes;
    return {m_Fault, m_nFaultParameter};
}

// Cases that break alter the reply and leave the sending to the last line; cases that return have
// done their own sending, or none.
void CHistoryServerPeer::SendWithFault(platform::TcpSocket& client, std::string reply, Fault fault,
                                       int64_t parameter) {
    switch (fault) {
    case Fault::None: break;
    case Fault::Silence: HoldUntilClosed(client); return;
    case Fault::HoldAfterBytes:
        reply.resize(std::min(reply.size(), static_cast<size_t>(parameter)));
        (void)client.SendAll(reply.data(), static_cast<int>(reply.size()), kIoTimeoutMs);
        HoldUntilClosed(client);
        return;
    case Fault::Drip:
        for (char byte : reply) {
            if (m_bStopping || !client.SendAll(&byte, 1, kIoTimeoutMs)) return;
            // A closed client shows as readable (its end of the stream).
            if (client.WaitReadable(parameter * 1000) == platform::WaitResult::Ready) return;
        }
        return;
    // Half of what follows the head is sent: a series reply of 134 bytes goes out as 34 + 50 = 84,
    // while its length field still says 134.
    case Fault::CutReply: reply.resize(kReplyHeadSize + (reply.size() - kReplyHeadSize) / 2); break;
    case Fault::BadMagic: reply[4] = 'X'; break;
    case Fault::WrongTotalLength: PutInt32(reply, 5, static_cast<int32_t>(parameter)); break;
    case Fault::Oversized:
        PutInt32(reply, 5, static_cast<int32_t>(parameter));
        reply.resize(kReplyHeadSize);
        break;
    case Fault::CloseAfterBytes: reply.resize(std::min(reply.size(), static_cast<size_t>(parameter))); break;
    // Byte 18 is the title count of a news reply; the titles themselves still follow.
    case Fault::NoTitleCount: PutInt32(reply, 18, 0); break;
    }
    (void)client.SendAll(reply.data(), static_cast<int>(reply.size()), kIoTimeoutMs);
}

// The request has been read in full, so a readable socket is taken to mean that the client closed.
// The short waits let the loop notice the stop flag.
void CHistoryServerPeer::HoldUntilClosed(platform::TcpSocket& client) {
    char byte;
    while (!m_bStopping && client.WaitReadable(50 * 1000) != platform::WaitResult::Ready) {}
    if (!m_bStopping) (void)client.Receive(&byte, 1);
}

std::string CHistoryServerPeer::ReplyTo(const HistoryPeerRequest& request) {
    {
        // Recording comes first, so tests see a request even while its snapshot is held. The lock
        // ends with this block because the reply methods take it again.
        std::lock_guard lock(m_Lock);
        m_Requests.push_back(request);
    }
    if (request.requestCode == 160001) return SnapshotReply(request);
    if (request.requestCode == 160019) return NewsReply(request);
    return SeriesReply(request);
}

std::string CHistoryServerPeer::SeriesReply(const HistoryPeerRequest& request) {
    std::lock_guard lock(m_Lock);
    const int code = request.requestCode;
    // The first four codes ask for a range and the last four for a page by direction, both from
    // the same data. An unknown code gets the no-data reply.
    static const std::map<int32_t, int> kKindOfCode = {
        {160003, SERIES_TICK}, {160005, SERIES_MINUTE}, {160007, SERIES_MIN30}, {160009, SERIES_DAY},
        {160011, SERIES_TICK}, {160013, SERIES_MINUTE}, {160015, SERIES_MIN30}, {160017, SERIES_DAY}};
    const auto kind = kKindOfCode.find(code);
    if (kind == kKindOfCode.end()) return SeriesBytes(std::vector<stock>{});
    if (kind->second == SERIES_TICK) {
        const auto ticks = m_Ticks.find(request.code);
        if (ticks == m_Ticks.end()) return SeriesBytes(std::vector<HISTORY_TIK_RECORD>{});
        return SeriesBytes(PageOf(ticks->second, request, static_cast<size_t>(m_nTickPage), TickKey));
    }
    const auto bars = m_Bars.find({request.code, kind->second});
    if (bars == m_Bars.end()) return SeriesBytes(std::vector<stock>{});
    const int barKind = kind->second;
    return SeriesBytes(PageOf(bars->second, request, static_cast<size_t>(m_nBarPage),
                              [barKind](const stock& bar) { return BarKey(bar, barKind); }));
}

std::string CHistoryServerPeer::SnapshotReply(const HistoryPeerRequest& request) {
    std::unique_lock lock(m_Lock);
    ++m_nHeldSnapshots;
    // Waiting releases the lock, so the setters keep working, and a snapshot set during the hold
    // is the one that gets sent.
    m_SnapshotGate.wait(lock, [this] { return !m_bSnapshotsHeld || m_bStopping; });
    --m_nHeldSnapshots;
    const int32_t count = Int32At(request.bytes, 18);
    std::vector<SNAPSHOT_REPLY_RECORD> records;
    // Entries are 7 bytes each from byte 22, and the request's size limits the count: a count of 3
    // in 36 bytes gives 2 records, since 22 + 2 * 7 = 36.
    for (int32_t i = 0; i < count && 22 + (i + 1) * 7 <= static_cast<int32_t>(request.bytes.size()); ++i) {
        std::string code = TextAt(request.bytes, 22 + i * 7, 6);
        code.erase(code.find_last_not_of(' ') + 1);
        const auto known = m_Snapshots.find(code);
        // An unknown code still gets a zeroed record, and each record repeats the code as asked,
        // blanks included, so the replies line up with the request.
        SNAPSHOT_REPLY_RECORD record = known == m_Snapshots.end() ? SNAPSHOT_REPLY_RECORD{} : known->second;
        std::memset(record.code, 0, sizeof record.code);
        std::memcpy(record.code, request.bytes.data() + 22 + i * 7, 6);
        records.push_back(record);
    }
    return SeriesBytes(records);
}

// The newest page of titles received from the first stamp (when given) to
// before the second, oldest first.
std::string CHistoryServerPeer::NewsReply(const HistoryPeerRequest& request) {
    std::lock_guard lock(m_Lock);
    std::vector<const NEWS_TITLE*> page;
    for (const NEWS_TITLE& title : m_NewsTitles) {
        const std::string stamp(title.time, sizeof title.time);
        // Stamps compare as text, which follows time order for digits of fixed width. An empty end
        // time matches nothing.
        if (stamp < request.endTime && (request.startTime.empty() || stamp >= request.startTime)) page.push_back(&title);
    }
    // Of 250 matches the first 50 are dropped, which leaves the newest 200 only if the titles were
    // set oldest first.
    if (page.size() > static_cast<size_t>(kNewsPage)) page.erase(page.begin(), page.end() - kNewsPage);
    std::string reply(kNewsHeadSize, '\0');
    std::memcpy(reply.data(), "LUMEK", 5);
    PutInt32(reply, 14, 100001);
    PutInt32(reply, 18, static_cast<int32_t>(page.size()));
    for (const NEWS_TITLE* title : page) reply.append(reinterpret_cast<const char*>(title), sizeof(NEWS_TITLE));
    PutInt32(reply, 5, static_cast<int32_t>(reply.size()));
    return reply;
}

// Walks back from the given time and reverses at the end, so the bars come out oldest first.
// Prices are walked the same way, so `basePrice` is the open of the newest bar. A seed gives the
// same bars again with the same standard library.
std::vector<stock> CHistoryServerPeer::GenerateBars(int kind, const std::string& lastTime14, int count,
                                                    int32_t basePrice, uint32_t seed) {
    std::mt19937 random(seed);
    std::uniform_int_distribution<int32_t> step(-20, 20);
    const int64_t spacing = kind == SERIES_DAY ? 86400 : kind == SERIES_MIN30 ? 1800 : 60;
    std::vector<stock> bars;
    time_t at = EpochOf(lastTime14);
    int32_t price = basePrice;
    while (static_cast<int>(bars.size()) < count) {
        const std::tm parts = PartsOf(at);
        // Stepping back before the weekend test keeps the loop from staying on a skipped day. From
        // Sunday 7 January 2024, the newest day bar is Friday the 5th.
        at -= spacing;
        if (kind == SERIES_DAY && (parts.tm_wday == 0 || parts.tm_wday == 6)) continue;
        stock bar{};
        bar.year = static_cast<int16_t>(parts.tm_year + 1900);
        bar.month = static_cast<uint8_t>(parts.tm_mon + 1);
        bar.day = static_cast<uint8_t>(parts.tm_mday);
        bar.hour = kind == SERIES_DAY ? 0 : static_cast<uint8_t>(parts.tm_hour);
        bar.minute = kind == SERIES_DAY ? 0 : static_cast<uint8_t>(parts.tm_min);
        const int32_t open = price;
        price = std::max<int32_t>(100, price + step(random));
        bar.open = open;
        bar.close = price;
        bar.high = std::max(open, price) + 5;
        bar.low = std::min(open, price) - 5;
        bar.volume = 100 + (random() % 900);
        bar.amount = bar.volume * price;
        bars.push_back(bar);
    }
    std::reverse(bars.begin(), bars.end());
    return bars;
}

HISTORY_TIK_RECORD CHistoryServerPeer::TickAt(time_t epoch) {
    const std::tm parts = PartsOf(epoch);
    HISTORY_TIK_RECORD tick{};
    tick.year = static_cast<int16_t>(parts.tm_year + 1900);
    tick.month = static_cast<uint8_t>(parts.tm_mon + 1);
    tick.day = static_cast<uint8_t>(parts.tm_mday);
    tick.hour = static_cast<uint8_t>(parts.tm_hour);
    tick.minute = static_cast<uint8_t>(parts.tm_min);
    tick.second = static_cast<uint8_t>(parts.tm_sec);
    return tick;
}

// Ticks lie 3 seconds apart, so 100 of them span 297 seconds. Steps and volumes draw from one
// generator in turn, so reordering the draws changes what a seed gives.
std::vector<HISTORY_TIK_RECORD> CHistoryServerPeer::GenerateTicks(const std::string& lastTime14, int count,
                                                                  int32_t basePrice, uint32_t seed) {
    std::mt19937 random(seed);
    std::uniform_int_distribution<int32_t> step(-5, 5);
    std::vector<HISTORY_TIK_RECORD> ticks;
    time_t at = EpochOf(lastTime14);
    int32_t price = basePrice;
    for (int i = 0; i < count; ++i, at -= 3) {
        HISTORY_TIK_RECORD tick = TickAt(at);
        price = std::max<int32_t>(100, price + step(random));
        tick.price = price;
        tick.volume = 1 + static_cast<int32_t>(random() % 50);
        tick.amount = tick.volume * price;
        ticks.push_back(tick);
    }
    std::reverse(ticks.begin(), ticks.end());
    return ticks;
}
