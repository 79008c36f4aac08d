/*
 * Keeps the Hong Kong goods, broker names, broker queues and window registrations, each in a table
 * sorted by its key, and applies feed records to them. DecodeHKPacket looks up the goods by code,
 * hands the packed text to the handler for its data-info, and the handler stores the result and
 * then posts a block to the windows registered for that code. Each window gets its own heap block,
 * which FreeHKBlock releases by kind. The lock is held through decoding and posting, so the poster
 * runs under it. The lookup helpers take no lock and rely on their caller's.
 */
#include "feed/HongKongGoods.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "common/FieldText.h"
#include "common/LogWriters.h"
#include "common/TextTrim.h"
#include "feed/ConverterUtilities.h"
#include "feed/FeedConverter.h"
#include "feed/HongKongDetails.h"

namespace {

constexpr int kPackedLengthAt = 13;
constexpr int kPackedAt = 14;
constexpr int kNoticeTextLimit = 80;
// One price level in the text of OnFiveLevels: 6 characters of price, then 4 of count.
constexpr int kLevelGroup = 10;

// Returns a view into the argument, so the argument has to outlive the result.
std::string_view Trimmed(std::string_view text) {
    return Trim(FixedFieldText(text));
}

// Raises ASCII letters only. Registrations store their code in this form and posting compares in
// it, while the sorted tables are searched with the case as given.
std::string UpperTrimmed(std::string_view text) {
    std::string upper(Trimmed(text));
    for (char& c : upper)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    return upper;
}

// Copies at most N - 1 bytes, so the field stays a C text.
template <size_t N>
void PutText(char (&field)[N], std::string_view text) {
    // The field is cleared before the copy, so the text must not lie inside the field itself.
    std::memset(field, 0, N);
    std::memcpy(field, text.data(), std::min(text.size(), N - 1));
}

// Copies exactly the bytes the field holds, NUL-padded.
template <size_t N>
void PutBytes(char (&field)[N], std::string_view bytes) {
    std::memset(field, 0, N);
    std::memcpy(field, bytes.data(), std::min(bytes.size(), N));
}

// The caller owns the copy and has to release it with delete[].
char* HeapText(std::string_view text) {
    char* copy = new char[text.size() + 1];
    std::memcpy(copy, text.data(), text.size());
    copy[text.size()] = '\0';
    return copy;
}

// The sorted search of every table: 0 and the index on a match; otherwise -1
// (after the position) or 1 (before it) and the position.
template <typename Table, typename KeyOf, typename Key>
int SearchSorted(const Table& table, const Key& key, KeyOf keyOf, int* position) {
    // With keys 00001, 00005 and 00700, a search for 00388 gives 1 and position 2, one for 00941
    // gives -1 and position 2, and one for 00005 gives 0 and position 1. The table must already be
    // sorted by the same key.
    const auto at = std::lower_bound(table.begin(), table.end(), key,
                                     [&](const auto& entry, const Key& wanted) { return keyOf(entry) < wanted; });
    const int index = static_cast<int>(at - table.begin());
    // Without this case an empty table would fall through to the end case below and report
    // position -1.
    if (table.empty()) {
        *position = 0;
        return 1;
    }
    if (at != table.end() && !(key < keyOf(*at))) {
        *position = index;
        return 0;
    }
    if (at == table.end()) {
        *position = index - 1;
        return -1;
    }
    *position = index;
    return 1;
}

// Turns a failed search into the index to insert at: behind the last entry for -1, at the position
// itself for 1. For the keys in SearchSorted's example, 00941 goes to index 3 and 00388 to index
// 2.
int InsertAt(int found, int position) { return found < 0 ? position + 1 : position; }

// The key functions trim the stored code just as the callers trim the wanted one; if the two
// differed, the order of the table and the search would no longer agree.
std::string_view GoodsKey(const std::unique_ptr<tagManagerGoodsList>& goods) { return Trimmed(FixedFieldText(goods->code)); }
std::string_view BrokerKey(const std::unique_ptr<tagLinkedSecurityList>& broker) {
    return Trimmed(FixedFieldText(broker->brokerCode));
}
std::string_view QueueKey(const std::unique_ptr<tagManagerLinkedSecurityList>& queue) {
    return Trimmed(FixedFieldText(queue->code));
}
HongKongWindow WindowKey(const tagManagerGoodsAndLinked& registration) { return registration.window; }

// Maps kinds 1 to 4 to their letters; 0 and anything beyond the list give a blank.
char KindMark(uint8_t kind) {
    static constexpr char kMarks[] = {' ', 'P', 'C', 'M', 'B'};
    return kind < sizeof kMarks ? kMarks[kind] : ' ';
}

}  // namespace

bool CHongKongGoods::HasPoster() const {
    std::lock_guard lock(m_Lock);
    return static_cast<bool>(m_Poster);
}

// Posting happens under the same lock, so once this returns no post through the old poster is
// still running. An empty poster turns posting off.
void CHongKongGoods::SetPoster(Poster poster) {
    std::lock_guard guard(m_Lock);
    m_Poster = std::move(poster);
}

// Drops the tables and the registrations but keeps the poster. The records are freed here, so
// pointers into them end with this call.
void CHongKongGoods::Clear() {
    std::lock_guard guard(m_Lock);
    m_Goods.clear();
    m_Brokers.clear();
    m_Queues.clear();
    m_Registrations.clear();
}

// Gives the result of SearchSorted as it is, so a caller can tell a match from a place before or
// behind the position.
int CHongKongGoods::FindGoods(std::string_view code, int* position) const {
    std::lock_guard guard(m_Lock);
    return SearchSorted(m_Goods, Trimmed(code), GoodsKey, position);
}

tagManagerGoodsList* CHongKongGoods::FindRecord(std::string_view code) const {
    int position;
    if (SearchSorted(m_Goods, Trimmed(code), GoodsKey, &position) != 0) return nullptr;
    return m_Goods[position].get();
}

// Returns the existing record or adds a zeroed one that holds only its code. The table stores
// pointers, so the record stays at its address when later inserts shift the entries.
tagManagerGoodsList& CHongKongGoods::FindOrInsert(std::string_view code) {
    int position;
    const int found = SearchSorted(m_Goods, Trimmed(code), GoodsKey, &position);
    if (found == 0) return *m_Goods[position];
    auto goods = std::make_unique<tagManagerGoodsList>();
    std::memset(goods.get(), 0, sizeof *goods);
    PutText(goods->code, Trimmed(code));
    return **m_Goods.insert(m_Goods.begin() + InsertAt(found, position), std::move(goods));
}

const tagLinkedSecurityList* CHongKongGoods::FindBroker(std::string_view brokerCode) const {
    int position;
    if (SearchSorted(m_Brokers, Trimmed(brokerCode), BrokerKey, &position) != 0) return nullptr;
    return m_Brokers[position].get();
}

// A code already known gets the new name; a new code is inserted in sorted place. The fields are
// filled after the insert, which works because the position came from the code passed in, not from
// the entry.
void CHongKongGoods::AddBroker(std::string_view brokerCode, std::string_view name) {
    int position;
    const int found = SearchSorted(m_Brokers, Trimmed(brokerCode), BrokerKey, &position);
    tagLinkedSecurityList* broker;
    if (found == 0) {
        broker = m_Brokers[position].get();
    } else {
        auto added = std::make_unique<tagLinkedSecurityList>();
        std::memset(added.get(), 0, sizeof *added);
        broker = m_Brokers.insert(m_Brokers.begin() + InsertAt(found, position), std::move(added))->get();
    }
    PutText(broker->brokerCode, Trimmed(brokerCode));
    PutText(broker->brokerName, name);
}

// Creates an empty queue on first use, so a queue exists only for codes that got a broker record.
tagManagerLinkedSecurityList& CHongKongGoods::QueueOf(std::string_view code) {
    int position;
    const int found = SearchSorted(m_Queues, Trimmed(code), QueueKey, &position);
    if (found == 0) return *m_Queues[position];
    auto queue = std::make_unique<tagManagerLinkedSecurityList>();
    std::memset(queue.get(), 0, sizeof *queue);
    PutText(queue->code, Trimmed(code));
    return **m_Queues.insert(m_Queues.begin() + InsertAt(found, position), std::move(queue));
}

size_t CHongKongGoods::GoodsCount() const {
    std::lock_guard guard(m_Lock);
    return m_Goods.size();
}

size_t CHongKongGoods::BrokerNameCount() const {
    std::lock_guard guard(m_Lock);
    return m_Brokers.size();
}

// The whole record is copied under the lock, so its fields belong together. For an unknown code
// the caller's record is left untouched.
bool CHongKongGoods::CopyGoods(std::string_view code, tagManagerGoodsList* goods) const {
    std::lock_guard guard(m_Lock);
    const tagManagerGoodsList* found = FindRecord(code);
    if (found == nullptr) return false;
    *goods = *found;
    return true;
}

int CHongKongGoods::GetGoodsKind(std::string_view code) const {
    std::lock_guard guard(m_Lock);
    const tagManagerGoodsList* goods = FindRecord(code);
    return goods ? goods->kind : -1;
}

// Points into the stored record and must not be freed by the caller, unlike the texts from
// GetGoodsExtraText and the list functions.
const char* CHongKongGoods::GetGoodsName(std::string_view code) const {
    std::lock_guard guard(m_Lock);
    const tagManagerGoodsList* goods = FindRecord(code);
    return goods ? goods->name : nullptr;
}

// An unknown code gives -1 and leaves the block as it was; goods of another kind give -1 with the
// block zeroed; 1 means it was filled.
int CHongKongGoods::GetGoodsShareInfo(std::string_view code, HK_SHARE_BLOCK* share) const {
    std::lock_guard guard(m_Lock);
    const tagManagerGoodsList* goods = FindRecord(code);
    if (goods == nullptr) return -1;
    if (goods->kind != kGoodsShare) {
        std::memset(share, 0, sizeof *share);
        return -1;
    }
    *share = goods->share;
    return 1;
}

// The counterpart of GetGoodsShareInfo: every kind except a share gets its warrant block.
int CHongKongGoods::GetGoodsWarrantInfo(std::string_view code, HK_WARRANT_BLOCK* warrant) const {
    std::lock_guard guard(m_Lock);
    const tagManagerGoodsList* goods = FindRecord(code);
    if (goods == nullptr) return -1;
    if (goods->kind == kGoodsShare) {
        std::memset(warrant, 0, sizeof *warrant);
        return -1;
    }
    *warrant = goods->warrant;
    return 1;
}

// Reads shareValue, which is not the field that OnShareValue fills from the feed. A result of 0
// can also mean an unknown code or another kind.
int32_t CHongKongGoods::GetGoodsShareValue(std::string_view code) const {
    std::lock_guard guard(m_Lock);
    const tagManagerGoodsList* goods = FindRecord(code);
    return goods && goods->kind == kGoodsShare ? goods->share.shareValue : 0;
}

int32_t CHongKongGoods::GetGoodsDate(std::string_view code) const {
    std::lock_guard guard(m_Lock);
    const tagManagerGoodsList* goods = FindRecord(code);
    return goods ? goods->date : 0;
}

// Gives nullptr for both an unknown code and an empty text; otherwise a heap copy that the caller
// frees with delete[].
char* CHongKongGoods::GetGoodsExtraText(std::string_view code) const {
    std::lock_guard guard(m_Lock);
    const tagManagerGoodsList* goods = FindRecord(code);
    if (goods == nullptr || goods->shortText[0] == '\0') return nullptr;
    return HeapText(FixedFieldText(goods->shortText));
}

char* CHongKongGoods::GetGoodsExtraText2(std::string_view code) const {
    std::lock_guard guard(m_Lock);
    const tagManagerGoodsList* goods = FindRecord(code);
    if (goods == nullptr || goods->longText[0] == '\0') return nullptr;
    return HeapText(FixedFieldText(goods->longText));
}

// Lists the linked codes that are themselves known, each with its kind letter and a comma: code
// 12345 of kind 1 becomes "12345 P,". The count covers only those listed. Known goods without any
// such link give an empty heap text, not nullptr.
char* CHongKongGoods::GetLinkedSecurities(std::string_view code, int* count) const {
    std::lock_guard guard(m_Lock);
    *count = 0;
    const tagManagerGoodsList* goods = FindRecord(code);
    if (goods == nullptr) return nullptr;
    std::string text;
    for (int i = 0; i < std::min(goods->linkedCount, kMaxLinkedCodes); ++i) {
        // The length is bounded at 6 because a full code need not have a NUL behind it.
        const std::string_view linked(goods->linkedCodes[i], strnlen(goods->linkedCodes[i], 6));
        const tagManagerGoodsList* other = FindRecord(linked);
        if (other == nullptr) continue;
        text += std::string(Trimmed(linked)) + ' ' + KindMark(other->kind) + ',';
        ++*count;
    }
    return HeapText(text);
}

// Any side other than 'B' selects the ask queue. Entries that name no known broker are skipped and
// not counted, whereas JoinQueue keeps them in the text it builds. The caller frees the result
// with delete[].
char* CHongKongGoods::GetLinkedSecurityList(std::string_view code, char side, int* count) const {
    std::lock_guard guard(m_Lock);
    *count = 0;
    int position;
    if (SearchSorted(m_Queues, Trimmed(code), QueueKey, &position) != 0) return nullptr;
    const tagManagerLinkedSecurityList& queue = *m_Queues[position];
    const bool bid = side == 'B';
    const auto* entries = bid ? queue.bid : queue.ask;
    const int entryCount = std::clamp(bid ? queue.bidCount : queue.askCount, 0, kMaxQueueEntries);
    std::string text;
    for (int i = 0; i < entryCount; ++i) {
        const tagLinkedSecurityList* broker = FindBroker(FixedFieldText(entries[i]));
        if (broker == nullptr) continue;
        text += std::string(FixedFieldText(broker->brokerCode)) + std::string(FixedFieldText(broker->brokerName)) + ',';
        ++*count;
    }
    return HeapText(text);
}

// A window holds one registration: a new one replaces its old one.
void CHongKongGoods::StoreRegistration(const tagManagerGoodsAndLinked& registration) {
    int position;
    const int found =
        SearchSorted(m_Registrations, registration.window, WindowKey, &position);
    if (found == 0)
        m_Registrations[position] = registration;
    else
        m_Registrations.insert(m_Registrations.begin() + InsertAt(found, position), registration);
}

// Needs known goods and a window other than 0. The linked code is taken from the goods record at
// this moment and does not follow later changes to it.
int CHongKongGoods::RegisterGoodsWindow(std::string_view code, HongKongWindow window) {
    std::lock_guard guard(m_Lock);
    const tagManagerGoodsList* goods = FindRecord(code);
    if (goods == nullptr || window == 0) return -1;
    tagManagerGoodsAndLinked registration{};
    PutText(registration.code, UpperTrimmed(code));
    PutText(registration.linkedCode, FixedFieldText(goods->relatedCode));
    registration.kind = goods->kind;
    registration.window = window;
    StoreRegistration(registration);
    return 1;
}

// Only the linked code has to be known, and the kind comes from it; `code` is stored unchecked and
// decides which posts the window receives.
int CHongKongGoods::RegisterGoodsPairWindow(std::string_view code, std::string_view linkedCode,
                                            HongKongWindow window) {
    std::lock_guard guard(m_Lock);
    const tagManagerGoodsList* linked = FindRecord(linkedCode);
    if (linked == nullptr || window == 0) return -1;
    tagManagerGoodsAndLinked registration{};
    PutText(registration.code, UpperTrimmed(code));
    PutText(registration.linkedCode, Trimmed(linkedCode));
    registration.kind = linked->kind;
    registration.window = window;
    StoreRegistration(registration);
    return 1;
}

// Gives 1 even when the window had no registration, so it can be called twice.
int CHongKongGoods::UnregisterGoodsWindow(HongKongWindow window) {
    std::lock_guard guard(m_Lock);
    int position;
    if (SearchSorted(m_Registrations, window, WindowKey, &position) == 0)
        m_Registrations.erase(m_Registrations.begin() + position);
    return 1;
}

std::vector<tagManagerGoodsAndLinked> CHongKongGoods::Registrations() const {
    std::lock_guard guard(m_Lock);
    return m_Registrations;
}

template <typename Block>
void CHongKongGoods::PostToWindowsOf(const char* code, int kind, const Block& block) {
    // Makes a separate copy for each matching window, since each receiver frees its own. Without a
    // poster nothing is allocated, as nobody would release it.
    if (!m_Poster) return;
    const std::string key = UpperTrimmed(code);
    for (const tagManagerGoodsAndLinked& registration : m_Registrations)
        if (FixedFieldText(registration.code) == key) m_Poster(registration.window, kind, new Block(block));
}

void CHongKongGoods::PostBrokerQueue(const char* code, char side, int count, const std::string& text) {
    if (!m_Poster) return;
    const std::string key = UpperTrimmed(code);
    for (const tagManagerGoodsAndLinked& registration : m_Registrations) {
        if (FixedFieldText(registration.code) != key) continue;
        auto* block = new HK_BROKER_QUEUE_BLOCK{};
        std::memcpy(block->code, code, sizeof block->code);
        block->side = side;
        block->count = count;
        // The buffer has a fixed size and starts zeroed, and at most one byte less is copied, so a
        // text that is cut still ends in a NUL.
        block->text = new char[kBrokerQueueTextSize]();
        std::memcpy(block->text, text.data(), std::min<size_t>(text.size(), kBrokerQueueTextSize - 1));
        m_Poster(registration.window, kBrokerQueueBlock, block);
    }
}

// Returns the converter kind of what was stored, or -1, 0 or 1 when there is nothing of a kind.
// Below data-info 18 the goods must be known, which lets the cases there use the record without a
// check; from 18 on it may be null and is not touched.
int CHongKongGoods::DecodeHKPacket(const FEED_RECORD& record, tagALL_CODE_INFO& instrument) {
    char code[8] = {};
    std::memcpy(code, record.bytes + FEED_RECORD::kCodeAt, FEED_RECORD::kCodeLength);
    const uint8_t dataInfo = record.Presence();
    // The length byte comes from the record, so it is limited to the bytes that really follow it.
    const int packedLength = std::min<int>(record.bytes[kPackedLengthAt], FEED_RECORD::kSize - kPackedAt);
    const uint8_t* packed = record.bytes + kPackedAt;

    std::lock_guard guard(m_Lock);
    tagManagerGoodsList* goods = FindRecord(code);
    if (dataInfo < 18 && goods == nullptr) return -1;
    const bool empty = packedLength == 0;
    switch (dataInfo) {
    case 4:
    case 5:
        return empty ? 0 : OnBrokerQueue(code, DecodePackedDigits(packed, packedLength), dataInfo == 4 ? 'B' : 'A');
    case 10:
        return empty || goods->kind != kGoodsShare ? 0 : OnShareValue(*goods, DecodePackedDigits(packed, packedLength));
    case 11:
        // Data-info 11 to 13 carry plain bytes that are copied as they are; the other cases decode
        // packed digits first.
        if (empty) return 0;
        PutText(goods->shortText, {reinterpret_cast<const char*>(packed), 3});
        return 20;
    case 12:
        return empty ? 0 : OnLongText(*goods, record);
    case 13:
        if (empty) return 0;
        std::memcpy(goods->textA, packed, 16);
        return 22;
    case 14: return -1;
    case 15:
        return empty ? 0 : OnNotice(*goods, code, DecodePackedDigits(packed, packedLength));
    case 16:
    case 17:
        return empty ? 0 : OnFiveLevels(*goods, code, DecodePackedDigits(packed, packedLength), dataInfo == 16 ? 'B' : 'A');
    case 18:
        if (empty) return 1;
        // The decoded string lives until the end of the full expression, long enough for strtoll.
        // A text without a leading number stores 0.
        TheHongKongDetails().SetValue(instrument, std::strtoll(DecodePackedDigits(packed, packedLength).c_str(), nullptr, 10));
        return 23;
    case 19: {
        if (empty) return 1;
        const std::string text = DecodePackedDigits(packed, packedLength);
        const std::string stored = TheHongKongDetails().SetText(instrument, text);
        char line[160];
        std::snprintf(line, sizeof line, "昨日结算价格(%s):  %s,buf:%s", code, stored.c_str(), text.c_str());
        WriteAgentLog(line, 1);
        return 24;
    }
    // 20 to 25 give 0 here; CHongKongDetails::OnDepthRecord is the one that handles them. From 26
    // on the result is 1.
    default: return dataInfo < 18 ? 0 : (dataInfo >= 26 ? 1 : 0);
    }
}

// Joins the entries with commas and puts a known broker's code and name in place of its entry. An
// unknown entry stays as it is, except for spread marks on the ask side.
std::string CHongKongGoods::JoinQueue(const char (*entries)[5], int count, char side) const {
    std::string joined;
    for (int i = 0; i < count; ++i) {
        std::string entry(FixedFieldText(entries[i]));
        if (i > 0) joined += ',';
        if (const tagLinkedSecurityList* broker = FindBroker(entry)) {
            joined += std::string(FixedFieldText(broker->brokerCode)) + std::string(FixedFieldText(broker->brokerName));
            continue;
        }
        if (side == 'A' && !entry.empty() && entry[0] == ' ') {
            // A spread mark: "+" before its number.
            const long spread = std::strtol(entry.c_str(), nullptr, 10);
            // Padding to 4 makes the positions below exist. The sign goes right before the number:
            // "   3" becomes "  +3" and "  12" becomes " +12".
            entry.resize(4, ' ');
            if (spread >= 1 && spread <= 9) entry[2] = '+';
            if (spread >= 10) entry[1] = '+';
        }
        joined += entry;
    }
    return joined;
}

int CHongKongGoods::OnBrokerQueue(const char* code, const std::string& text, char side) {
    if (text.empty()) return -1;
    // Rounds up, so 10 characters give (10 + 3) / 4 = 3 entries, the last with 2 characters. Too
    // many entries reject the record before the stored queue is touched.
    const int count = static_cast<int>((text.size() + 3) / 4);
    if (count > kMaxQueueEntries) return -1;
    tagManagerLinkedSecurityList& queue = QueueOf(code);
    auto* entries = side == 'B' ? queue.bid : queue.ask;
    // Entries behind the new count keep their old text, so readers have to stop at the count.
    for (int i = 0; i < count; ++i) PutText(entries[i], std::string_view(text).substr(4 * i, 4));
    (side == 'B' ? queue.bidCount : queue.askCount) = count;
    PostBrokerQueue(code, side, count, JoinQueue(entries, count, side));
    return side == 'B' ? 13 : 14;
}

int CHongKongGoods::OnShareValue(tagManagerGoodsList& goods, const std::string& text) {
    // Stored before the block is built, so that the posted share block already carries the new
    // value.
    goods.share.feedValue = static_cast<int32_t>(std::strtol(text.c_str(), nullptr, 10));
    HK_SHARE_QUOTE_BLOCK block{};
    PutText(block.code, FixedFieldText(goods.code));
    PutText(block.relatedCode, FixedFieldText(goods.relatedCode));
    block.share = goods.share;
    PostToWindowsOf(goods.code, kShareQuoteBlock, block);
    return 19;
}

int CHongKongGoods::OnLongText(tagManagerGoodsList& goods, const FEED_RECORD& record) {
    // Copies the full width of the field whatever the length byte says, because the flag sits at a
    // fixed place right behind it.
    std::memcpy(goods.longText, record.bytes + kPackedAt, sizeof goods.longText);
    goods.longTextFlag = record.bytes[kPackedAt + sizeof goods.longText];
    HK_LONG_TEXT_BLOCK block{};
    std::memcpy(block.code, record.bytes + FEED_RECORD::kCodeAt, sizeof block.code);
    std::memcpy(block.longText, goods.longText, sizeof block.longText);
    block.flag = goods.longTextFlag;
    PostToWindowsOf(goods.code, kLongTextBlock, block);
    return 21;
}

// Splits the text at blanks: "12345 67 89" gives the first four "1234", fifth '5', secondWord 67
// and lastPart 89. With only two words, the second fills both secondWord and lastPart. Parts that
// are absent stay zero from the clearing.
int CHongKongGoods::OnNotice(tagManagerGoodsList& goods, const char* code, const std::string& decoded) {
    if (decoded.empty()) return -1;
    const std::string text = decoded.substr(0, kNoticeTextLimit);
    HK_NOTICE_BLOCK& notice = goods.notice;
    std::memset(&notice, 0, sizeof notice);
    std::memcpy(notice.code, code, sizeof notice.code);
    // Without a blank, find gives npos and the minimum makes the whole text the first word, which
    // also skips the numbers below.
    const size_t firstEnd = std::min(text.find(' '), text.size());
    const std::string first = text.substr(0, firstEnd);
    std::memcpy(notice.firstFour, first.data(), std::min<size_t>(first.size(), 4));
    if (first.size() > 4) notice.fifth = first[4];
    if (first.size() > 5) notice.sixth = first[5];
    if (firstEnd < text.size()) {
        notice.secondWord = static_cast<int32_t>(std::strtol(text.c_str() + firstEnd + 1, nullptr, 10));
        notice.lastPart = std::strtof(text.c_str() + text.rfind(' ') + 1, nullptr);
    }
    PostToWindowsOf(goods.code, kNoticeBlock, notice);
    return 10;
}

// Replaces one side's five levels, bid at index 0 and ask at index 1. A text of 23 characters
// fills two levels and the price of a third from its last 3 characters; the rest stay zero, so no
// level of the previous record remains.
int CHongKongGoods::OnFiveLevels(tagManagerGoodsList& goods, const char* code, const std::string& text, char side) {
    if (text.empty()) return -1;
    HK_FIVE_LEVELS& levels = goods.levels[side == 'B' ? 0 : 1];
    std::memset(&levels, 0, sizeof levels);
    std::memcpy(levels.code, code, sizeof levels.code);
    levels.side = side;
    for (int level = 0; level < 5; ++level) {
        const size_t at = static_cast<size_t>(level) * kLevelGroup;
        if (at >= text.size()) break;
        const std::string group = text.substr(at, kLevelGroup);
        PutText(levels.prices[level], std::string_view(group).substr(0, 6));
        if (group.size() > 6) PutText(levels.counts[level], std::string_view(group).substr(6));
    }
    PostToWindowsOf(goods.code, kFiveLevelsBlock, levels);
    return side == 'B' ? 11 : 12;
}

CHongKongGoods& TheHongKongGoods() {
    static CHongKongGoods goods;
    return goods;
}

// Releases the text before the block that points to it, as the two are separate allocations.
int FreeHKPacket(HK_BROKER_QUEUE_BLOCK* block) {
    if (block == nullptr) return -1;
    delete[] block->text;
    delete block;
    return 1;
}

// The kind must be the one the block was posted with, since it alone tells the type to delete. A
// new block kind needs a case here too; an unlisted kind is not freed.
void FreeHKBlock(int kind, void* block) {
    switch (kind) {
    case kBrokerQueueBlock: FreeHKPacket(static_cast<HK_BROKER_QUEUE_BLOCK*>(block)); break;
    case kShareQuoteBlock: delete static_cast<HK_SHARE_QUOTE_BLOCK*>(block); break;
    case kLongTextBlock: delete static_cast<HK_LONG_TEXT_BLOCK*>(block); break;
    case kNoticeBlock: delete static_cast<HK_NOTICE_BLOCK*>(block); break;
    case kFiveLevelsBlock: delete static_cast<HK_FIVE_LEVELS*>(block); break;
    default: break;
    }
}
