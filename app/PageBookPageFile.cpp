/*
 * Opens a page file and, when it cannot be read or built into a tree, renames it with a .bad
 * suffix and tries the shipped page of the same file name, then logs and reports the outcome.
 */
#include <cstdint>
#include <optional>
#include <string>

#include "app/PageBook.h"
#include "app/FrameNotices.h"
#include "common/LogWriters.h"
#include "pages/PageTemplate.h"
#include "platform/Files.h"

namespace {

constexpr const char* kShippedFolder = "TPT\\DEFAULT\\";
constexpr const char* kBadSuffix = ".bad";

}  // namespace

std::unique_ptr<CTree> CPageBook::OpenPageFile(const std::string& path, const std::string& fileName) {
    std::string reason;
    if (std::optional<std::string> image = ReadTemplateFile(path, &reason)) {
        if (std::unique_ptr<CTree> root = OnOpenTemplate(*image, 1)) return root;
        // Reached when the bytes were read but gave no tree; otherwise the reader's own reason
        // stands.
        reason = "文件已损坏";
    }
    const std::string kept = path + kBadSuffix;
    // An earlier .bad file would block the rename on some platforms, so only the latest is kept.
    platform::RemoveFile(kept);
    const bool moved = platform::RenameFile(path, kept);
    std::unique_ptr<CTree> root;
    const std::string shipped = kShippedFolder + fileName;
    // A shipped page that fails has no replacement, and the result stays null.
    if (path != shipped && platform::FileExists(shipped))
        if (std::optional<std::string> image = ReadTemplateFile(shipped)) {
            root = OnOpenTemplate(*image, 1);
            // The next start finds a readable page again.
            if (root) platform::WriteWholeFile(path, *image);
        }
    std::string text = "页面 " + fileName + " 无法读取(" + reason + ")";
    text += root ? "，已打开原装页面代替" : "，没有可代替的原装页面";
    if (moved) text += "；原文件保存为 " + kept;
    WriteDownLoadLog(text);
    m_Notices.TellPerson(text);
    return root;
}
