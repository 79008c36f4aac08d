#pragma once
// One alert: the 531-byte record of tradeset.dat and of the alert list, its
// texts, and the file of all of them.
#include <cstddef>
#include <cstdint>
#include <ctime>
#include <string>
#include <string_view>
#include <vector>

#include "common/FieldText.h"

#pragma pack(push, 1)
struct QX_STJUD {
    char code[7];
    char name[20];
    char market[260];
    int32_t decimals;
    double upPrice;
    double lastPrice;
    char upText[32];
    char downText[32];
    char setTime[32];
    int32_t priceState;  // AlertState
    uint8_t upOn;
    uint8_t downOn;
    double downPrice;
    int32_t volUp;
    int32_t lastVolume;
    char volTime[32];
    uint8_t volOn;
    int32_t volDown;
    double fallPct;
    double lastChange;
    char rangeTime[32];
    uint8_t rangeOn;
    double risePct;
    int32_t priceMode;  // AlertNotify, one per group
    int32_t rangeMode;
    int32_t volMode;
};
#pragma pack(pop)
static_assert(sizeof(QX_STJUD) == 531);
static_assert(offsetof(QX_STJUD, priceState) == 403 && offsetof(QX_STJUD, downPrice) == 409);
static_assert(offsetof(QX_STJUD, volOn) == 457 && offsetof(QX_STJUD, risePct) == 511);

// `priceState`.
enum AlertState : int32_t { kAlertOff = 0, kAlertMonitoring = 1, kAlertStopped = 2 };
// The three condition groups of a record.
enum AlertGroup : int { kPriceGroup = 0, kRangeGroup = 1, kVolumeGroup = 2 };
// The six conditions, as the popup names them.
enum AlertCondition : int { kUpCondition, kDownCondition, kFallCondition, kRiseCondition, kVolUpCondition, kVolDownCondition };
// Notify modes.
enum AlertNotify : int32_t { kNotifyPopup = 0, kNotifySound = 1, kNotifyBoth = 2 };

inline constexpr size_t kMaxAlerts = 10;
inline constexpr const char* kAlertFileName = "tradeset.dat";

// All zero but the three notify modes, which are "both".
QX_STJUD NewAlertRecord();

// A text into a record field: cut to the field less one byte, NUL-ended.
void CopyAlertText(char* field, size_t fieldSize, std::string_view text);
template <size_t N>
void CopyAlertText(char (&field)[N], std::string_view text) {
    CopyAlertText(field, N, text);
}
// A field's text up to its NUL (or its whole width).
template <size_t N>
std::string AlertText(const char (&field)[N]) {
    return std::string(FixedFieldText(field));
}

// "%02d/%02d %02d:%02d:%02d": month, day, hour, minute, second.
std::string AlertSetTimeText(const std::tm& local);
std::string AlertSetTimeNow();

// The checked notify mode of two check boxes; neither keeps `current`.
int32_t NotifyModeOf(bool popup, bool sound, int32_t current);

// How the file read: none there, every byte a whole record, whole records
// and bytes past them, or there but not readable (nothing read).
enum class AlertFileRead { Missing, Whole, Damaged, Unreadable };
// The file: records back to back; its whole records are read.
AlertFileRead ReadAlertFile(std::string_view path, std::vector<QX_STJUD>& alerts);
// The damaged or unreadable file kept beside it, as "<name>.bad", before a
// save may replace it; false when it could not be kept.
bool KeepDamagedAlertFile(std::string_view path);
inline constexpr const char* kDamagedSuffix = ".bad";
// Replaces the file whole through a temporary file; false when the old file stayed.
bool WriteAlertFile(std::string_view path, const std::vector<QX_STJUD>& alerts);
// tradeset.dat of the install folder.
std::string AlertFilePath();
