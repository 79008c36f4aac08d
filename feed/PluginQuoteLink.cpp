/*
 * Turns a feed snapshot into the packed record the plug-in reads and hands it to the registered
 * callback. Push first tests an atomic flag and the code list, builds the record on its own stack,
 * and takes the lock just for the call. Open and Close change the callback and the flag together
 * under that same lock.
 */
#include "feed/PluginQuoteLink.h"

#include <cmath>
#include <cstring>
#include <optional>
#include <string>
#include <utility>

#include "common/FieldText.h"
#include "common/TextTrim.h"
#include "feed/PluginCodeList.h"
#include "market/GB_ControlData.h"

namespace {

std::string_view TrimmedCode(const tagQUOTE_SNAPSHOT& snapshot) {
    return FixedFieldText(snapshot.code, kTrimBlanks);
}

// Cuts the text to size - 1 bytes and always ends it with NUL; size must be at least 1.
void CopyText(char* field, size_t size, const char* text, size_t length) {
    const size_t taken = length < size - 1 ? length : size - 1;
    std::memcpy(field, text, taken);
    field[taken] = '\0';
}

// The table answers the usual 0 to 9 decimals without calling pow for each quote.
double Scale(int decimals) {
    static constexpr double kPowers[] = {1, 10, 100, 1e3, 1e4, 1e5, 1e6, 1e7, 1e8, 1e9};
    if (decimals >= 0 && decimals <= 9) return kPowers[decimals];
    return std::pow(10.0, decimals);
}

}  // namespace

bool BuildPluginQuote(const tagQUOTE_SNAPSHOT& snapshot, uint8_t flagByte, shared::Quote* quote) {
    const std::string_view code = TrimmedCode(snapshot);
    tagALL_CODE_INFO* info = FindCodeInfo(code);
    if (info == nullptr || !info->m_pStock) return false;
    std::memset(quote, 0, sizeof *quote);
    const std::string time = info->m_pStock->GetFieldText(0).value_or("");
    CopyText(quote->time, sizeof quote->time, time.data(), time.size());
    CopyText(quote->name, sizeof quote->name, snapshot.fullName, strnlen(snapshot.fullName, sizeof snapshot.fullName));
    {
        // Held over both the test of m_pDetail and the copy of its text.
        auto tables = TheStore().ReadLockCodeTables();
        if (info->m_pDetail)
            CopyText(quote->short_name, sizeof quote->short_name, info->m_pDetail->shortName,
                     strnlen(info->m_pDetail->shortName, sizeof info->m_pDetail->shortName));
    }
    CopyText(quote->code, sizeof quote->code, snapshot.code, strnlen(snapshot.code, sizeof snapshot.code));

    const double scale = Scale(info->m_pStock->GetDecimals());
    // A price of 12345 with 2 decimals gives 123.45. Zero or less gives no value, and the field
    // keeps the 0 set by memset.
    auto units = [scale](int32_t price) { return price > 0 ? std::optional<double>(price / scale) : std::nullopt; };
    const std::optional<double> last = units(snapshot.latestPrice), low = units(snapshot.low),
                                high = units(snapshot.high);
    std::optional<double> bid = units(snapshot.bid1), ask = units(snapshot.ask1);
    if (flagByte == kSwappedBidAskFlag) std::swap(bid, ask);
    // NOTE: the quote is packed: each field is assigned by name, never bound
    // to a double reference at a misaligned address.
    if (last) quote->last = *last;
    if (bid) quote->bid = *bid;
    if (ask) quote->ask = *ask;
    if (low) quote->low = *low;
    if (high) quote->high = *high;
    // One price above zero is enough; with none, the caller must not use the record, though its
    // texts are filled.
    return last || bid || ask || low || high;
}

void CPluginQuoteLink::Open(PluginQuoteCallback callback) {
    platform::SectionLock lock(m_cs);
    m_callback = callback;
    m_open.store(callback != nullptr, std::memory_order_release);
}

void CPluginQuoteLink::Close() {
    platform::SectionLock lock(m_cs);
    m_callback = nullptr;
    m_open.store(false, std::memory_order_release);
}

// Waits while a callback is running, since Push holds the lock during the call.
bool CPluginQuoteLink::IsOpen() const {
    platform::SectionLock lock(m_cs);
    return m_callback != nullptr;
}

bool CPluginQuoteLink::Push(const tagQUOTE_SNAPSHOT& snapshot, uint8_t flagByte) {
    if (!m_open.load(std::memory_order_acquire) || !PluginCodeList.Contains(TrimmedCode(snapshot))) return false;
    shared::Quote quote;
    if (!BuildPluginQuote(snapshot, flagByte, &quote)) return false;
    platform::SectionLock lock(m_cs);
    // Tested again under the lock: Close may have run since the flag was read.
    if (m_callback == nullptr) return false;
    m_callback(0, &quote);
    return true;
}

CPluginQuoteLink& ThePluginQuoteLink() {
    static CPluginQuoteLink link;
    return link;
}
