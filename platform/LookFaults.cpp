/*
 * Gathers the display faults noted while windows paint into one process-wide list, guarded by one
 * mutex. Notes are deduplicated on entry, readers take a copy, and the list stays as it is until
 * it is cleared. The text-fit switch lives beside the list as an atomic and takes no lock.
 */
#include "platform/LookFaults.h"

#include <algorithm>
#include <atomic>
#include <mutex>

#include "platform/Files.h"

namespace platform {

namespace {

// Bounded so that a window repainting a fault on every tick cannot grow it.
constexpr size_t kMostFaultsKept = 2000;

std::mutex& FaultMutex() {
    static std::mutex mutex;
    return mutex;
}
std::vector<LookFault>& FaultList() {
    static std::vector<LookFault> faults;
    return faults;
}
// Nothing here drops a note while this is false: code that measures text asks IsTextFitRecording
// itself. Relaxed order is enough because no other data is published through the flag.
std::atomic<bool> gTextFitRecording{false};

}  // namespace

void NoteLookFault(LookFault fault) {
    std::lock_guard lock(FaultMutex());
    std::vector<LookFault>& faults = FaultList();
    // A window repaints the same fault many times: one note is enough.
    const bool known = std::any_of(faults.begin(), faults.end(), [&](const LookFault& seen) {
        return seen.kind == fault.kind && seen.text == fault.text && seen.detail == fault.detail;
    });
    // Once the list is full, new faults are dropped and the earliest stay until ClearLookFaults.
    if (!known && faults.size() < kMostFaultsKept) faults.push_back(std::move(fault));
}

void NotePictureNotLoaded(std::string_view path, const char* why) {
    NoteUnreadableFile(path);
    NoteLookFault({LookFaultKind::PictureNotLoaded, std::string(path), why});
}

void SetTextFitRecording(bool on) { gTextFitRecording.store(on, std::memory_order_relaxed); }
bool IsTextFitRecording() { return gTextFitRecording.load(std::memory_order_relaxed); }

std::vector<LookFault> LookFaults() {
    std::lock_guard lock(FaultMutex());
    return FaultList();
}

void ClearLookFaults() {
    std::lock_guard lock(FaultMutex());
    FaultList().clear();
}

const char* LookFaultKindName(LookFaultKind kind) {
    switch (kind) {
        case LookFaultKind::PictureNotLoaded: return "picture not loaded";
        case LookFaultKind::TextOverflow: return "text does not fit";
        case LookFaultKind::ToolkitEnglish: return "toolkit's English";
        case LookFaultKind::CoversFrameButton: return "covers the frame's button";
    }
    return "";
}

}  // namespace platform
