#pragma once
// The platform's open- and save-file dialogs: a file name chosen by the user
// in a folder, with one filter and a default extension. Tests answer them.
#include <functional>
#include <optional>
#include <string>

namespace platform::ui {

struct FileDialogRequest {
    bool save = false;
    std::string folder;         // where it opens
    std::string filterName;     // GBK, e.g. "方案 (*.lst)"
    std::string pattern;        // "*.lst"
    std::string defaultSuffix;  // "lst"
    std::string fileName;       // GBK, proposed in the name field; empty for none
};

// The chosen path (with the default suffix when the user gave none); empty
// when cancelled. A save asks before overwriting.
std::optional<std::string> AskFileName(const FileDialogRequest& request);

class ScopedFileDialogAnswer {
public:
    explicit ScopedFileDialogAnswer(std::function<std::optional<std::string>(const FileDialogRequest&)> answer);
    ~ScopedFileDialogAnswer();
    ScopedFileDialogAnswer(const ScopedFileDialogAnswer&) = delete;
    ScopedFileDialogAnswer& operator=(const ScopedFileDialogAnswer&) = delete;

private:
    std::function<std::optional<std::string>(const FileDialogRequest&)> previous_;
};

}  // namespace platform::ui
