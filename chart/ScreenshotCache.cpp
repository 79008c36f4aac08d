/*
 * Names the cached chart pictures and keeps the registry of the codes that have them in setup.ini.
 * RegisterScreenshot fills the slots in order and then reuses them as a ring, deleting the
 * displaced code's pictures. Saving and deleting share BuildScreenshotPath, so both agree on the
 * file names.
 */
#include "chart/ScreenshotCache.h"

#include "platform/Files.h"
#include "platform/IniFile.h"
#include "platform/Paths.h"

namespace {

// Indexed by the cycle number; a null entry is a cycle without a picture.
const char* const kCycleWords[17] = {nullptr, "MIN",   "MIN3",  "MIN5",  "MIN10", "MIN15",   "MIN30", "MIN60", "MIN90",
                                     "MIN120", "MIN180", nullptr, "DAY",   "WEEK",  "MONTH", "QUARTER", "YEAR"};

std::string SetupFile() { return platform::InstallFolder() + "setup.ini"; }
std::string SlotKey(int slot) { return "Screen" + std::to_string(slot); }

// NOTE: the codes come from an editable settings file; only a plain code of
// at most six characters names a picture, so a damaged entry can neither
// reach outside TEMP nor match other files.
bool IsPlainCode(const std::string& code) {
    if (code.empty() || code.size() > 6) return false;
    for (char c : code)
        if (c == '/' || c == '\\' || c == '.' || c == ':' || c == '*' || c == '?' || static_cast<unsigned char>(c) < ' ')
            return false;
    return true;
}

void DeletePicturesOf(const std::string& code) {
    if (!IsPlainCode(code)) return;
    // Tries every cycle, as the registry stores only the code; cycles without a word are skipped
    // because no path is built.
    for (int cycle = 0; cycle < 17; ++cycle) {
        std::string path;
        if (BuildScreenshotPath(code, cycle, path)) platform::RemoveFile(path);
    }
}

}  // namespace

std::string ScreenshotCycleWord(int cycle) {
    if (cycle < 0 || cycle >= 17 || !kCycleWords[cycle]) return {};
    return kCycleWords[cycle];
}

// Code "ABC" with cycle 12 gives TEMP\ABC_DAY.BMP under the install folder; on failure `path` is
// left unchanged.
bool BuildScreenshotPath(const std::string& code, int cycle, std::string& path) {
    const std::string word = ScreenshotCycleWord(cycle);
    if (word.empty() || !IsPlainCode(code)) return false;
    path = platform::InstallFolder() + "TEMP\\" + code + "_" + word + ".BMP";
    return true;
}

void RegisterScreenshot(const std::string& code) {
    const std::string file = SetupFile();
    const int used = platform::ProfileGetInt(file, "SCREEN", "Num", 0);
    // A code already registered returns here without moving, so the ring goes by first entry, not
    // by last use. The second bound covers a stored Num above the slot count.
    for (int slot = 1; slot <= used && slot <= kScreenshotSlots; ++slot)
        if (platform::ProfileGetString(file, "SCREEN", SlotKey(slot), "", 16) == code) return;
    if (used >= kScreenshotSlots) {
        int oldest = platform::ProfileGetInt(file, "SCREEN", "Oldest", 1);
        if (oldest < 1 || oldest > kScreenshotSlots) oldest = 1;
        // The pictures go before the slot is overwritten, because the slot holds the only record
        // of the old code.
        DeletePicturesOf(platform::ProfileGetString(file, "SCREEN", SlotKey(oldest), "", 16));
        platform::ProfileWriteString(file, "SCREEN", SlotKey(oldest), code);
        // The ring wraps: after slot 10 is reused, Oldest becomes 1 again.
        platform::ProfileWriteInt(file, "SCREEN", "Oldest", oldest + 1 > kScreenshotSlots ? 1 : oldest + 1);
        return;
    }
    // A missing or negative Num starts at slot 1. Oldest stays 1 while the slots fill, so the
    // eleventh code replaces the first.
    const int slot = used < 1 ? 1 : used + 1;
    platform::ProfileWriteString(file, "SCREEN", SlotKey(slot), code);
    platform::ProfileWriteInt(file, "SCREEN", "Num", slot);
    platform::ProfileWriteInt(file, "SCREEN", "Oldest", 1);
}
