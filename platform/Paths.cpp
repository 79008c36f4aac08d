/*
 * Keeps the install folder as one mutex-guarded string ending in '/', and turns program paths into
 * real ones by walking them a component at a time below that folder or the root. Each component
 * that exists is replaced by its spelling on disk, so the result can be passed to case-sensitive
 * system calls.
 */
#include "platform/Paths.h"

#include <mutex>
#include <system_error>

#include "platform/Text.h"

namespace platform {
namespace fs = std::filesystem;

namespace {
std::mutex& FolderMutex() {
    static std::mutex m;
    return m;
}
std::string& FolderText() {
    static std::string folder = [] {
        // Runs once, on first use. If the working directory cannot be read the text is empty, and
        // the folder becomes "/".
        std::error_code ec;
        std::string cwd = fs::current_path(ec).string();
        if (cwd.empty() || cwd.back() != '/') cwd.push_back('/');
        return cwd;
    }();
    return folder;
}

// The existing entry of `dir` whose name equals `name` ignoring case, or `name`.
std::string MatchComponent(const fs::path& dir, const std::string& name) {
    std::error_code ec;
    // An exact match spares the directory scan and wins where two entries differ only in case.
    if (fs::exists(dir / name, ec)) return name;
    for (fs::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec)) {
        std::string entry = it->path().filename().string();
        if (EqualsIgnoreCase(entry, name)) return entry;
    }
    return name;
}
}  // namespace

const std::string& InstallFolder() {
    std::lock_guard lock(FolderMutex());
    return FolderText();
}

void SetInstallFolder(const fs::path& folder) {
    std::lock_guard lock(FolderMutex());
    std::string text = fs::absolute(folder).lexically_normal().string();
    if (text.empty() || text.back() != '/') text.push_back('/');
    FolderText() = text;
}

fs::path ResolvePath(std::string_view programPath) {
    std::string text(programPath);
    for (char& c : text)
        if (c == '\\') c = '/';
    fs::path given(text);
    fs::path result;
    fs::path rest;
    if (given.is_absolute()) {
        // The install folder itself is taken as spelled; only what follows is matched.
        const std::string& install = InstallFolder();
        // The install folder's closing '/' matters here: with "/opt/app/" as the folder,
        // "/opt/app2/x" does not count as lying inside it.
        if (text.rfind(install, 0) == 0) {
            result = fs::path(install);
            rest = fs::path(text.substr(install.size()));
        } else {
            result = given.root_path();
            rest = given.relative_path();
        }
    } else {
        result = fs::path(InstallFolder());
        rest = given;
    }
    // After the first missing component the rest keep their given spelling, as there is no
    // directory left to search.
    bool exists = true;
    for (const fs::path& part : rest) {
        std::string name = part.string();
        if (name.empty() || name == ".") continue;
        if (name == "..") {
            result = result.parent_path();
            continue;
        }
        std::string matched = exists ? MatchComponent(result, name) : name;
        result /= matched;
        std::error_code ec;
        exists = exists && fs::exists(result, ec);
    }
    return result;
}

fs::path InstallPath(std::string_view relativePath) { return ResolvePath(relativePath); }

}  // namespace platform
