/*
 * Keeps a short in-memory trail of user actions and mirrors it to a fixed-size file, and offers
 * helpers for trimmed settings and hexadecimal text. The trail lasts as long as the process.
 */
#include "app/AppServices.h"

#include <cstdio>
#include <deque>
#include <mutex>

#include "platform/Files.h"
#include "platform/IniFile.h"

namespace {

std::deque<std::string>& PaceTrail() {
    static std::deque<std::string> trail;
    return trail;
}

// Entry i starts at byte i * 80 of an 800-byte image. A short line leaves zeros behind it; a
// longer one is cut at 80 bytes and loses its line end, but never runs into the next slot.
std::string PaceFileImage(const std::deque<std::string>& trail) {
    std::string image(kPaceTrailEntries * kPaceSlotBytes, '\0');
    for (size_t i = 0; i < trail.size(); ++i) {
        const std::string line = std::to_string(i + 1) + " " + trail[i] + "\r\n";
        line.copy(image.data() + i * kPaceSlotBytes, kPaceSlotBytes);
    }
    return image;
}

bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

}  // namespace

int WritePaceLog(std::string text) {
    if (text.empty()) return 0;
    std::deque<std::string>& trail = PaceTrail();
    // Drops the oldest entry before adding, so the image never needs an eleventh slot. Numbers
    // follow position: after eleven actions the second is number 1.
    if (trail.size() >= kPaceTrailEntries) trail.pop_front();
    trail.push_back(std::move(text));
    // The file keeps its size: it is written anew in full every time.
    platform::WriteWholeFile("Log\\pacelog.txt", PaceFileImage(trail));
    return 1;
}

void ClearPaceTrailForTests() { PaceTrail().clear(); }

bool ReadProfileText(std::string_view section, std::string_view key, std::string& value, std::string_view file) {
    value = platform::ProfileGetString(file, section, key, "", 260);
    size_t begin = 0;
    size_t end = value.size();
    while (begin < end && IsBlank(value[begin])) ++begin;
    while (end > begin && IsBlank(value[end - 1])) --end;
    value = value.substr(begin, end - begin);
    return !value.empty();
}

void BytesToHex(const uint8_t* bytes, int length, char* output) {
    static constexpr char kDigits[] = "0123456789ABCDEF";
    int at = 0;
    for (int i = 0; i < length; ++i) {
        // High half first: 0x3F becomes "3F".
        output[at++] = kDigits[bytes[i] >> 4];
        output[at++] = kDigits[bytes[i] & 0x0F];
    }
    output[at] = '\0';
}
