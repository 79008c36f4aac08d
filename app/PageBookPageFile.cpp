#include <cstdint>
#include <optional>
#include <string>

#include "app/PageBook.h"
#include "common/LogWriters.h"
#include "common/controls/PromptMessage.h"
#include "pages/PageTemplate.h"
#include "platform/Files.h"
#include "platform/ui/Messaging.h"

namespace {

constexpr const char* kShippedFolder = "TPT\\DEFAULT\\";
constexpr const char* kBadSuffix = ".bad";

// The image of a page file within the writer's size, or why there is none.
std::optional<std::string> ReadPageImage(const std::string& path, std::string& reason) {
    // NOTE: a file past the size the writer ever writes is refused before it
    // is read.
    if (platform::FileSize(path) > static_cast<int64_t>(tpt::kImageLimit)) {
        reason = "文件过大";
        return std::nullopt;
    }
    std::optional<std::string> image = platform::ReadWholeFile(path);
    if (!image) reason = "文件不能读取";
    return image;
}

}  // namespace

std::unique_ptr<CTree> CPageBook::OpenPageFile(const std::string& path, const std::string& fileName) {
    std::string reason;
    if (std::optional<std::string> image = ReadPageImage(path, reason)) {
        if (std::unique_ptr<CTree> root = OnOpenTemplate(*image, 1)) return root;
        reason = "文件已损坏";
    }
    const std::string kept = path + kBadSuffix;
    platform::RemoveFile(kept);
    const bool moved = platform::RenameFile(path, kept);
    std::unique_ptr<CTree> root;
    const std::string shipped = kShippedFolder + fileName;
    std::string unused;
    if (path != shipped && platform::FileExists(shipped))
        if (std::optional<std::string> image = ReadPageImage(shipped, unused)) {
            root = OnOpenTemplate(*image, 1);
            // The next start finds a readable page again.
            if (root) platform::WriteWholeFile(path, *image);
        }
    std::string text = "页面 " + fileName + " 无法读取(" + reason + ")";
    text += root ? "，已打开原装页面代替" : "，没有可代替的原装页面";
    if (moved) text += "；原文件保存为 " + kept;
    WriteDownLoadLog(text);
    // NOTE: told once the start or the tab's choice has run, not inside it
    // (the start runs inside the login's wait).
    platform::ui::PostToUiThread([text] { PromptMessage(text); });
    return root;
}
