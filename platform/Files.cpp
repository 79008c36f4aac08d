/*
 * Reads, replaces, appends to, maps and removes files, resolving the caller's path first. A
 * whole-file write goes to a temporary beside the target, is synced and then renamed over it; the
 * first error stops this, removes the temporary and is passed to the report callback. The test
 * hooks, the report callback and the list of unreadable files are process-wide and share one
 * mutex. Temporaries carry their writer's process number, which lets a later sweep tell abandoned
 * ones from those still being written.
 */
#include "platform/Files.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <mutex>
#include <system_error>

#include "platform/KeptFiles.h"
#include "platform/Paths.h"

namespace platform {
namespace fs = std::filesystem;

namespace {
// Function-local statics are built on first use, so the hooks can be set from another file's
// static initialiser.
std::mutex& HookMutex() {
    static std::mutex m;
    return m;
}
std::function<bool(const std::string&)>& InUseHook() {
    static std::function<bool(const std::string&)> hook;
    return hook;
}
std::function<size_t(const std::string&, size_t, size_t)>& WriteLimitHook() {
    static std::function<size_t(const std::string&, size_t, size_t)> hook;
    return hook;
}
std::function<void(const std::string&)>& WriteFailureReport() {
    static std::function<void(const std::string&)> report;
    return report;
}

// The callback is copied under the lock and called after its release, so a report may itself use
// functions that take HookMutex.
void ReportWriteFailure(const fs::path& path, int error) {
    std::function<void(const std::string&)> report;
    {
        std::lock_guard lock(HookMutex());
        report = WriteFailureReport();
    }
    if (report) report("写入文件失败,原文件保留: " + path.string() + " (" + std::strerror(error) + ")");
}

// The predicate runs with HookMutex held, and the mutex is not recursive: it must not call back
// into anything that locks it, such as WriteWholeFile.
bool IsInUse(const fs::path& path) {
    std::lock_guard lock(HookMutex());
    return InUseHook() && InUseHook()(path.string());
}

// A name beside the target that no other writer (thread or process) picks.
fs::path TemporaryPathBeside(const fs::path& target) {
    static std::atomic<unsigned> serial{0};
    // Appended piece by piece: the chained form makes the optimiser warn.
    std::string name = ".";
    // For data/a.ini, process 123 and serial 0 this builds data/.a.ini.tmp123_0. WriterOfTemporary
    // parses this exact shape, so change both together.
    name += target.filename().string();
    name += ".tmp";
    name += std::to_string(::getpid());
    name += '_';
    name += std::to_string(serial.fetch_add(1));
    return target.parent_path() / name;
}

// The writer's process number of a temporary's name (".NAME.tmpPID_N"), or
// 0 when the name is not one.
pid_t WriterOfTemporary(const std::string& name) {
    if (name.size() < 2 || name[0] != '.') return 0;
    const size_t tmp = name.rfind(".tmp");
    const size_t underscore = name.rfind('_');
    // At least one character must stand between ".tmp" and the underscore. In ".a.ini.tmp123_0"
    // tmp is 6 and underscore is 13, so the process number is the 3 characters from 10.
    if (tmp == std::string::npos || tmp == 0 || underscore == std::string::npos || underscore < tmp + 5) return 0;
    const std::string pid = name.substr(tmp + 4, underscore - tmp - 4);
    const std::string serial = name.substr(underscore + 1);
    const auto digits = [](const std::string& s) {
        // Fewer than 10 digits means at most 999999999, which fits a 32-bit pid_t and keeps stol
        // from throwing.
        return !s.empty() && s.size() < 10 && std::all_of(s.begin(), s.end(), [](char c) { return c >= '0' && c <= '9'; });
    };
    if (!digits(pid) || !digits(serial)) return 0;
    return static_cast<pid_t>(std::stol(pid));
}

// Signal 0 sends nothing and just checks for the process. EPERM means it exists under another
// user, so ESRCH alone counts as gone. Zero and negative numbers address process groups, hence the
// first test.
bool ProcessIsGone(pid_t pid) { return pid > 0 && ::kill(pid, 0) != 0 && errno == ESRCH; }

// 0 on success, else the errno of the step that failed.
int WriteDescriptor(int descriptor, const fs::path& target, std::string_view bytes) {
    size_t offset = 0;
    while (offset < bytes.size()) {
        // Asked again for each remaining piece, since a write may be short. With 10 bytes and
        // allowances of 4 and then 0, 4 bytes are written and the next round returns ENOSPC.
        const size_t allowed = DiskWriteAllowance(target.string(), offset, bytes.size() - offset);
        if (allowed == 0) return ENOSPC;
        const ssize_t n = ::write(descriptor, bytes.data() + offset, allowed);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return n < 0 ? errno : ENOSPC;
        offset += static_cast<size_t>(n);
    }
    // The data must be on the disk before ReplaceFile renames, or a crash could leave the new name
    // on incomplete contents.
    return ::fsync(descriptor) == 0 ? 0 : errno;
}

// The new file keeps the old one's permissions, so a private file stays private.
void KeepPermissions(int descriptor, const fs::path& target) {
    struct stat old;
    // Needed because the mode given to open is cut by the umask. When there is no old file, stat
    // fails and the mode from open stands.
    if (::stat(target.c_str(), &old) == 0) ::fchmod(descriptor, old.st_mode & 07777);
}

int ReplaceFile(const fs::path& target, std::string_view bytes) {
    fs::path temporary;
    int descriptor = -1;
    for (int attempt = 0; attempt < 100 && descriptor < 0; ++attempt) {
        temporary = TemporaryPathBeside(target);
        // O_EXCL refuses a name that already exists, so a leftover is never overwritten; the next
        // attempt takes a new serial.
        descriptor = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (descriptor < 0 && errno != EEXIST) return errno;
    }
    if (descriptor < 0) return EEXIST;
    KeepPermissions(descriptor, target);
    int error = WriteDescriptor(descriptor, target, bytes);
    // A failed close can be the first sign of a lost write, but it must not hide an earlier error.
    if (::close(descriptor) != 0 && error == 0) error = errno;
    if (error == 0 && IsInUse(target)) error = EBUSY;
    // Source and target share a folder, so the rename swaps the file in one step and other readers
    // see the old contents or the new.
    if (error == 0 && ::rename(temporary.c_str(), target.c_str()) != 0) error = errno;
    if (error != 0) {
        ::unlink(temporary.c_str());
        return error;
    }
    // The rename itself reaches the disk with the folder.
    const fs::path folder = target.has_parent_path() ? target.parent_path() : fs::path(".");
    // By now the new file is in place, so a folder that can't be opened or synced does not turn
    // the result into a failure.
    const int folderDescriptor = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (folderDescriptor >= 0) {
        ::fsync(folderDescriptor);
        ::close(folderDescriptor);
    }
    return 0;
}

bool WriteBytes(const fs::path& path, std::string_view bytes, const char* mode) {
    std::FILE* f = std::fopen(path.c_str(), mode);
    if (!f) return false;
    bool ok = bytes.empty() || std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
    // fclose flushes the buffer, so its result counts too. It stands left of && so that the file
    // is closed even after a short write.
    ok = (std::fclose(f) == 0) && ok;
    return ok;
}
}  // namespace

std::optional<std::string> ReadWholeFileWithin(std::string_view path, size_t limit, bool* tooLarge) {
    if (tooLarge) *tooLarge = false;
    fs::path real = ResolvePath(path);
    std::FILE* f = std::fopen(real.c_str(), "rb");
    if (!f) return std::nullopt;
    std::string out;
    char buffer[65536];
    size_t n;
    while ((n = std::fread(buffer, 1, sizeof buffer, f)) > 0) {
        // out never grows beyond limit, so the subtraction can't wrap, while a sum could overflow
        // for a huge limit. With limit 100000, a first chunk of 65536 leaves 34464; a second chunk
        // of exactly that size still passes.
        if (n > limit - out.size()) {
            std::fclose(f);
            if (tooLarge) *tooLarge = true;
            return std::nullopt;
        }
        out.append(buffer, n);
    }
    // fread returns 0 both at the end and on an error; after an error the partial contents are
    // dropped.
    bool failed = std::ferror(f) != 0;
    std::fclose(f);
    if (failed) return std::nullopt;
    return out;
}

std::optional<std::string> ReadWholeFile(std::string_view path) {
    return ReadWholeFileWithin(path, std::string().max_size());
}

bool WriteWholeFile(std::string_view path, std::string_view bytes) {
    const fs::path target = ResolvePath(path);
    const int error = ReplaceFile(target, bytes);
    if (error != 0) ReportWriteFailure(target, error);
    return error == 0;
}

void SetWriteFailureReport(std::function<void(const std::string&)> report) {
    std::lock_guard lock(HookMutex());
    WriteFailureReport() = std::move(report);
}

void SetWriteLimitForTests(std::function<size_t(const std::string&, size_t, size_t)> limit) {
    std::lock_guard lock(HookMutex());
    WriteLimitHook() = std::move(limit);
}

size_t DiskWriteAllowance(const std::string& resolvedPath, size_t offset, size_t length) {
    std::function<size_t(const std::string&, size_t, size_t)> limit;
    {
        std::lock_guard lock(HookMutex());
        limit = WriteLimitHook();
    }
    return limit ? std::min(limit(resolvedPath, offset, length), length) : length;
}

namespace {
constexpr size_t kUnreadableFilesKept = 16;
std::vector<std::string>& UnreadableFileList() {
    static std::vector<std::string> files;
    return files;
}
}  // namespace

void NoteUnreadableFile(std::string_view path) {
    std::lock_guard lock(HookMutex());
    std::vector<std::string>& files = UnreadableFileList();
    // A repeated path is taken out first and added again at the end. This also frees its place, so
    // a repeat in a full list pushes out no other entry.
    if (auto at = std::find(files.begin(), files.end(), path); at != files.end()) files.erase(at);
    if (files.size() == kUnreadableFilesKept) files.erase(files.begin());
    files.emplace_back(path);
}

std::vector<std::string> UnreadableFiles() {
    std::lock_guard lock(HookMutex());
    return UnreadableFileList();
}

void ClearUnreadableFiles() {
    std::lock_guard lock(HookMutex());
    UnreadableFileList().clear();
}

bool AppendToFile(std::string_view path, std::string_view bytes) {
    return WriteBytes(ResolvePath(path), bytes, "ab");
}

bool FileExists(std::string_view path) {
    std::error_code ec;
    return fs::is_regular_file(ResolvePath(path), ec);
}

bool FolderExists(std::string_view path) {
    std::error_code ec;
    return fs::is_directory(ResolvePath(path), ec);
}

int64_t FileSize(std::string_view path) {
    struct stat st;
    if (::stat(ResolvePath(path).c_str(), &st) != 0) return -1;
    return static_cast<int64_t>(st.st_size);
}

bool RemoveFile(std::string_view path) {
    fs::path real = ResolvePath(path);
    if (IsInUse(real)) return false;
    ForgetKeptFile(real.string());
    return ::unlink(real.c_str()) == 0;
}

bool RenameFile(std::string_view from, std::string_view to) {
    std::error_code ec;
    fs::rename(ResolvePath(from), ResolvePath(to), ec);
    return !ec;
}

bool CreateFolders(std::string_view path) {
    std::error_code ec;
    fs::path real = ResolvePath(path);
    fs::create_directories(real, ec);
    // The folder's presence decides the result, not the error of the creation, so an existing
    // folder gives true.
    return fs::is_directory(real, ec);
}

void SetFileInUseForTests(std::function<bool(const std::string&)> predicate) {
    std::lock_guard lock(HookMutex());
    InUseHook() = std::move(predicate);
}

MappedFile::MappedFile(std::string_view path) {
    int fd = ::open(ResolvePath(path).c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return;
    struct stat st;
    // mmap rejects a length of 0, so an empty file leaves the object closed, just like a missing
    // one. The mapping stays valid after the descriptor is closed.
    if (::fstat(fd, &st) == 0 && st.st_size > 0) {
        void* p = ::mmap(nullptr, static_cast<size_t>(st.st_size), PROT_READ, MAP_PRIVATE, fd, 0);
        if (p != MAP_FAILED) {
            data_ = static_cast<const unsigned char*>(p);
            size_ = static_cast<size_t>(st.st_size);
        }
    }
    ::close(fd);
}

MappedFile::~MappedFile() { Close(); }

// The source is emptied so that its destructor doesn't unmap memory that now belongs to this
// object.
MappedFile::MappedFile(MappedFile&& other) noexcept : data_(other.data_), size_(other.size_) {
    other.data_ = nullptr;
    other.size_ = 0;
}

MappedFile& MappedFile::operator=(MappedFile&& other) noexcept {
    // Without this test, self-assignment would unmap the file and then copy the cleared members.
    if (this != &other) {
        Close();
        data_ = other.data_;
        size_ = other.size_;
        other.data_ = nullptr;
        other.size_ = 0;
    }
    return *this;
}

void MappedFile::Close() {
    if (data_) ::munmap(const_cast<unsigned char*>(data_), size_);
    data_ = nullptr;
    size_ = 0;
}

int RemoveStaleWriteTemporaries(std::string_view folder, int depth) {
    std::error_code error;
    fs::directory_iterator entries(ResolvePath(folder), error);
    if (error) return 0;
    int removed = 0;
    for (const fs::directory_entry& entry : entries) {
        if (entry.is_directory(error)) {
            // depth counts the levels still allowed below this folder: 2 reaches its
            // grandchildren, 0 stays in the folder itself.
            if (depth > 0) removed += RemoveStaleWriteTemporaries(entry.path().string(), depth - 1);
            continue;
        }
        // Ordinary names give process number 0, which ProcessIsGone rejects, so they are left
        // alone. A file that can't be removed is not counted.
        if (ProcessIsGone(WriterOfTemporary(entry.path().filename().string())) && fs::remove(entry.path(), error))
            ++removed;
    }
    return removed;
}

}  // namespace platform
