#include "feed/DayBarCorrections.h"

#include <cstring>
#include <mutex>

#include "market/GB_ControlData.h"
#include "market/Records.h"
#include "platform/RandomAccessFile.h"
#include "platform/Paths.h"

CDayBarCorrections::CDayBarCorrections(DaySeriesUpdate update)
    : m_Update(update ? std::move(update) : DaySeriesUpdate(UpdateStoreDaySeries)),
      m_Buffer(std::make_unique<DAY_BAR_CORRECTION[]>(kCapacity)) {}

void CDayBarCorrections::Append(const DAY_BAR_CORRECTION& correction) {
    if (m_nCount == kCapacity) Flush();
    m_Buffer[m_nCount++] = correction;
    // NOTE: a deletion has no bar to show; giving it to the day series would
    // put a bar of zero prices on the chart in place of the deleted day.
    if (correction.operation != kCorrectionDeleteDay) m_Update(correction);
}

void CDayBarCorrections::Flush() {
    if (m_nCount > 0) WriteBufferToFile();
    m_nCount = 0;
}

void CDayBarCorrections::Restart() {
    m_nCount = 0;
    m_nFileCount = 0;
}

void CDayBarCorrections::WriteBufferToFile() {
    // NOTE: past the limit the file takes no more of this run's records;
    // the day series has them already. The count starts again with every
    // run, so the file never grows beyond one run's records.
    if (m_nFileCount > kMaxFileRecords) return;
    // The file is not created here: without it the records are dropped.
    platform::RandomAccessFile file;
    if (!file.Open(platform::InstallPath("OLDTEMP.DAT").string(), platform::RandomAccessFile::Mode::ExistingOnly))
        return;
    const int64_t at = 8 + static_cast<int64_t>(sizeof(DAY_BAR_CORRECTION)) * m_nFileCount;
    if (!file.WriteAt(at, m_Buffer.get(), sizeof(DAY_BAR_CORRECTION) * m_nCount)) return;
    m_nFileCount += m_nCount;
    const int32_t count = m_nFileCount;
    file.WriteAt(4, &count, sizeof count);
}

void UpdateStoreDaySeries(const DAY_BAR_CORRECTION& correction) {
    stock bar{};
    bar.year = correction.year;
    bar.month = correction.month;
    bar.day = correction.day;
    bar.open = correction.open;
    bar.high = correction.high;
    bar.low = correction.low;
    bar.close = correction.close;
    bar.volume = correction.volume;
    bar.amount = correction.amount;
    bar.openInterest = correction.openInterest;
    TheStore().UpdateRealTimeDay({correction.code, strnlen(correction.code, sizeof correction.code)}, bar);
}

namespace {

std::mutex ConverterCorrectionsLock;

CDayBarCorrections& ConverterCorrections() {
    static CDayBarCorrections corrections;
    return corrections;
}

}  // namespace

void AppendDayBarCorrection(const DAY_BAR_CORRECTION& correction) {
    std::lock_guard guard(ConverterCorrectionsLock);
    ConverterCorrections().Append(correction);
}

void RestartDayBarCorrections() {
    std::lock_guard guard(ConverterCorrectionsLock);
    ConverterCorrections().Restart();
}

void FlushDayBarCorrections() {
    std::lock_guard guard(ConverterCorrectionsLock);
    ConverterCorrections().Flush();
}
