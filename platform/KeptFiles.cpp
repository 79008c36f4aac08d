#include "platform/KeptFiles.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <memory>
#include <mutex>
#include <string>
#include <unordered_map>

#include "platform/Paths.h"

namespace platform {

namespace {

// An open descriptor and the file it holds.
struct OpenFile {
    explicit OpenFile(int descriptor) : fd(descriptor) {}
    ~OpenFile() { ::close(fd); }
    OpenFile(const OpenFile&) = delete;
    OpenFile& operator=(const OpenFile&) = delete;
    const int fd;
};

struct Kept {
    std::string installFolder;  // what a relative path was resolved against
    std::string resolved;
    std::shared_ptr<OpenFile> file;  // shared with reads under way
    dev_t device = 0;
    ino_t inode = 0;
    uint64_t lastUse = 0;
};

bool SameFile(const Kept& kept, const struct stat& st) {
    return kept.file && kept.device == st.st_dev && kept.inode == st.st_ino;
}

class KeptFileTable {
public:
    // The open file the path names now and its length; null when there is none.
    std::shared_ptr<OpenFile> Find(std::string_view path, int64_t& length) {
        std::lock_guard lock(mutex_);
        const std::string key(path);
        auto found = files_.find(key);
        if (found != files_.end() && found->second.installFolder != InstallFolder()) {
            files_.erase(found);
            found = files_.end();
        }
        // A kept name that no longer resolves may be found under another
        // spelling now: resolve it once more before giving up.
        for (int attempt = 0; attempt < 2; ++attempt) {
            const bool wasKept = found != files_.end();
            Kept& kept = wasKept ? found->second : Add(key);
            struct stat st;
            if (::stat(kept.resolved.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) {
                files_.erase(key);
                if (!wasKept) return nullptr;
                found = files_.end();
                continue;
            }
            if (!SameFile(kept, st) && !Reopen(kept, st)) {
                files_.erase(key);
                return nullptr;
            }
            kept.lastUse = ++uses_;
            length = static_cast<int64_t>(st.st_size);
            return kept.file;
        }
        return nullptr;
    }

    void Forget(std::string_view resolved) {
        std::lock_guard lock(mutex_);
        std::erase_if(files_, [&](const auto& entry) { return entry.second.resolved == resolved; });
    }

    size_t Count() {
        std::lock_guard lock(mutex_);
        return files_.size();
    }

private:
    Kept& Add(const std::string& key) {
        if (files_.size() >= kKeptFileLimit) {
            const auto oldest = std::min_element(files_.begin(), files_.end(), [](const auto& a, const auto& b) {
                return a.second.lastUse < b.second.lastUse;
            });
            files_.erase(oldest);
        }
        Kept& kept = files_[key];
        kept.installFolder = InstallFolder();
        kept.resolved = ResolvePath(key).string();
        return kept;
    }

    // Opens the file the name holds now; `st` becomes what the descriptor holds.
    static bool Reopen(Kept& kept, struct stat& st) {
        kept.file.reset();
        const int fd = ::open(kept.resolved.c_str(), O_RDONLY | O_CLOEXEC);
        if (fd < 0) return false;
        auto file = std::make_shared<OpenFile>(fd);
        if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) return false;
        kept.file = std::move(file);
        kept.device = st.st_dev;
        kept.inode = st.st_ino;
        return true;
    }

    std::mutex mutex_;
    std::unordered_map<std::string, Kept> files_;
    uint64_t uses_ = 0;
};

KeptFileTable& Table() {
    static KeptFileTable table;
    return table;
}

}  // namespace

bool ReadKeptFile(std::string_view path, FileBytes& bytes) {
    int64_t length = 0;
    const std::shared_ptr<OpenFile> file = Table().Find(path, length);
    if (!file) return false;
    bytes.resize(static_cast<size_t>(length));
    // A file cut short since its length was taken gives what it still holds.
    size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t got = ::pread(file->fd, bytes.data() + done, bytes.size() - done, static_cast<off_t>(done));
        if (got < 0 && errno == EINTR) continue;
        if (got < 0) return false;
        if (got == 0) break;
        done += static_cast<size_t>(got);
    }
    bytes.resize(done);
    return true;
}

void ForgetKeptFile(std::string_view resolvedPath) { Table().Forget(resolvedPath); }

size_t KeptFileCount() { return Table().Count(); }

}  // namespace platform
