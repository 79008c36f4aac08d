#pragma once
// What a person would see as unfinished on a window: a picture the window
// asked for that could not be loaded, a text that does not fit the place it
// is drawn in, a text shown in the toolkit's own English. The platform layer
// notes them as they happen; a walk over the windows reads and clears them.
#include <string>
#include <string_view>
#include <vector>

namespace platform {

// The last is noted by a walk, not the platform: a window that opens over
// one of the frame's own buttons (the caption's 注册, 用户中心...).
enum class LookFaultKind { PictureNotLoaded, TextOverflow, ToolkitEnglish, CoversFrameButton };

struct LookFault {
    LookFaultKind kind = LookFaultKind::PictureNotLoaded;
    std::string text;    // GBK: the picture's path, the text drawn or shown
    std::string detail;  // GBK: what did not fit, and by how much; the toolkit's widget
};

// Pictures are noted always (a failed load is rare); texts only while the
// recording is on, since measuring each drawn text costs on every paint.
void NoteLookFault(LookFault fault);
// A picture that could not be loaded is also one of the unreadable files.
void NotePictureNotLoaded(std::string_view path, const char* why);
void SetTextFitRecording(bool on);
bool IsTextFitRecording();
std::vector<LookFault> LookFaults();
void ClearLookFaults();
const char* LookFaultKindName(LookFaultKind kind);

}  // namespace platform
