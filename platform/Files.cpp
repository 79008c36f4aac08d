#include "platform/Files.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <mutex>
#include <system_error>

#include "platform/Paths.h"

namespace platform {
namespace fs = std::filesystem;

namespace {
std::mutex& HookMutex() {
    static std::mutex m;
    return m;
}
std::function<bool(const std::string&)>& RemoveFailureHook() {
    static std::function<bool(const std::string&)> hook;
    return hook;
}

bool WriteBytes(const fs::path& path, std::string_view bytes, const char* mode) {
    std::FILE* f = std::fopen(path.c_str(), mode);
    if (!f) return false;
    bool ok = bytes.empty() || std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
    ok = (std::fclose(f) == 0) && ok;
    return ok;
}
}  // namespace

std::optional<std::string> ReadWholeFile(std::string_view path) {
    fs::path real = ResolvePath(path);
    std::FILE* f = std::fopen(real.c_str(), "rb");
    if (!f) return std::nullopt;
    std::string out;
    char buffer[65536];
    size_t n;
    while ((n = std::fread(buffer, 1, sizeof buffer, f)) > 0) out.append(buffer, n);
    bool failed = std::ferror(f) != 0;
    std::fclose(f);
    if (failed) return std::nullopt;
    return out;
}

bool WriteWholeFile(std::string_view path, std::string_view bytes) {
    return WriteBytes(ResolvePath(path), bytes, "wb");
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
    {
        std::lock_guard lock(HookMutex());
        if (RemoveFailureHook() && RemoveFailureHook()(real.string())) return false;
    }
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
    return fs::is_directory(real, ec);
}

void SetRemoveFailureForTests(std::function<bool(const std::string&)> predicate) {
    std::lock_guard lock(HookMutex());
    RemoveFailureHook() = std::move(predicate);
}

MappedFile::MappedFile(std::string_view path) {
    int fd = ::open(ResolvePath(path).c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return;
    struct stat st;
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

MappedFile::MappedFile(MappedFile&& other) noexcept : data_(other.data_), size_(other.size_) {
    other.data_ = nullptr;
    other.size_ = 0;
}

MappedFile& MappedFile::operator=(MappedFile&& other) noexcept {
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

}  // namespace platform
