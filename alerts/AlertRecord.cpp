/*
 * Builds alert records and their texts, and reads and writes the file that holds them. The file is
 * the raw bytes of the records with no header or count, so the packed layout of QX_STJUD is the
 * file format. Reading reports how complete the file was, so that a caller can keep a damaged one
 * before a write replaces it.
 */
#include "alerts/AlertRecord.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "platform/Files.h"
#include "platform/Paths.h"

QX_STJUD NewAlertRecord() {
    QX_STJUD alert;
    std::memset(&alert, 0, sizeof alert);
    // The zero fill alone would mean popup only, as kNotifyPopup is 0.
    alert.priceMode = alert.rangeMode = alert.volMode = kNotifyBoth;
    return alert;
}

void CopyAlertText(char* field, size_t fieldSize, std::string_view text) {
    if (fieldSize == 0) return;
    const size_t length = std::min(text.size(), fieldSize - 1);
    std::memcpy(field, text.data(), length);
    // The whole rest of the field is cleared, not just one byte, so no old text reaches the file.
    // A 7-byte field holds at most 6 bytes of text.
    std::memset(field + length, 0, fieldSize - length);
}

std::string AlertSetTimeText(const std::tm& local) {
    char text[32];
    std::snprintf(text, sizeof text, "%02d/%02d %02d:%02d:%02d", local.tm_mon + 1, local.tm_mday, local.tm_hour,
                  local.tm_min, local.tm_sec);
    return text;
}

std::string AlertSetTimeNow() {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    return AlertSetTimeText(local);
}

int32_t NotifyModeOf(bool popup, bool sound, int32_t current) {
    if (popup && sound) return kNotifyBoth;
    if (popup) return kNotifyPopup;
    if (sound) return kNotifySound;
    return current;
}

AlertFileRead ReadAlertFile(std::string_view path, std::vector<QX_STJUD>& alerts) {
    alerts.clear();
    const std::optional<std::string> bytes = platform::ReadWholeFile(path);
    if (!bytes)
        return platform::FileExists(path) || platform::FolderExists(path) ? AlertFileRead::Unreadable
                                                                          : AlertFileRead::Missing;
    // The division drops an incomplete tail: 1100 bytes give 2 records and 38 bytes over, which is
    // Damaged. An empty file is Whole with no records.
    const size_t count = bytes->size() / sizeof(QX_STJUD);
    alerts.resize(count);
    if (count) std::memcpy(alerts.data(), bytes->data(), count * sizeof(QX_STJUD));
    return bytes->size() % sizeof(QX_STJUD) == 0 ? AlertFileRead::Whole : AlertFileRead::Damaged;
}

bool KeepDamagedAlertFile(std::string_view path) {
    const std::string kept = std::string(path) + kDamagedSuffix;
    // NOTE: a copy, not a move: the file stays where it was until a save
    // replaces it, and an earlier kept copy gives way to the newer one.
    if (const std::optional<std::string> bytes = platform::ReadWholeFile(path))
        return platform::WriteWholeFile(kept, *bytes);
    // Reached when the bytes cannot be read: a rename does not need to read them.
    return platform::RenameFile(path, kept);
}

bool WriteAlertFile(std::string_view path, const std::vector<QX_STJUD>& alerts) {
    const std::string_view bytes(reinterpret_cast<const char*>(alerts.data()), alerts.size() * sizeof(QX_STJUD));
    return platform::WriteWholeFile(path, bytes);
}

std::string AlertFilePath() { return platform::InstallFolder() + kAlertFileName; }

