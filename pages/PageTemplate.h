#pragma once
// The page template: one file of fixed-layout records holding a page's whole
// splitter tree (every node with its pane rectangle, codes, column titles,
// news templates, chart settings, chart panes and drawn objects) and the
// page's own settings. The writer always writes version 12; the reader takes
// versions 10, 11 and 12. A reader that meets anything out of its bounds
// refuses the whole image with one log line and leaves nothing behind.
#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "pages/Tree.h"

namespace tpt {

inline constexpr int kHeaderSize = 32;
inline constexpr int kPageBlockSize = 432;
inline constexpr int kOldPageBlockSize = 32;  // version 10
inline constexpr int kRecordSize = 411;
inline constexpr int kNewsEntrySize = 50;
inline constexpr int kPaneEntrySize = 50;
inline constexpr int kGraphRecordSize = 151;     // version 12
inline constexpr int kOldGraphRecordSize = 98;   // versions 10 and 11
inline constexpr int kWrittenVersion = 12;
inline constexpr size_t kImageLimit = 1u << 20;  // the whole image
inline constexpr size_t kNewsBodyLimit = 102400; // one node's news-template bodies
inline constexpr uint16_t kMarker = 0x5555;

}  // namespace tpt

// The page's own settings kept with its tree.
struct TptPageBlock {
    int32_t m_bLinked = 0;
    int32_t m_bLocked = 0;
    std::array<int32_t, 100> m_crColors{};
    friend bool operator==(const TptPageBlock&, const TptPageBlock&) = default;
};

// What the reader asks of the program around it.
struct TptReadContext {
    // True for a code the quote store knows; codes it does not know are dropped.
    std::function<bool(std::string_view code)> knownCode;
    // The news-type file's text; nullopt when it cannot be opened.
    std::function<std::optional<std::string>()> newsTypes;
    // Codes every node gains (the main frame's list of section 4).
    std::vector<std::string> sectionCodes;
};

// The version a caller reads from bytes 6 and 7 (byte 6 signed).
int TemplateVersion(std::string_view image);
// True when bytes 4 to 7 are "++++": the text form.
bool IsTextTemplate(std::string_view image);

// The whole image of a page; nullopt when it would not fit its limits.
std::optional<std::string> SavePageTemplate(const CTree& root, const TptPageBlock& block);
// The root of the rebuilt tree, or null when the image is refused (the
// reason logged). `block` receives the page block as the file holds it.
std::unique_ptr<CTree> RestorePageContent(std::string_view image, int version, const TptReadContext& context,
                                          TptPageBlock* block = nullptr);

// The image of a template file within the size the writer ever writes, or
// nothing, with why in `reason` ("文件过大", "文件不能读取"). NOTE: every path
// that reads a template reads it here, so a huge file is refused before it
// is read whatever control opened it.
std::optional<std::string> ReadTemplateFile(std::string_view path, std::string* reason = nullptr);

// Writes the image whole (temporary file and rename), so a failed write
// leaves the old page whole. False when nothing was written.
bool WritePageTemplateFile(std::string_view path, const CTree& root, const TptPageBlock& block);

// The reader's context of the running program: the quote store's codes and
// the install folder's news-type file.
TptReadContext ProgramReadContext();

// Every category of a news-type file's text, each selected.
std::vector<tagBigNewsCategory> AllNewsCategories(std::string_view newsTypesText);

// The fixed code field: up to six characters blank-padded to six, then a zero.
std::string PaddedCodeField(std::string_view code);
