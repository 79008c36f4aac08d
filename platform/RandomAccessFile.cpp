/*
 * Wraps one descriptor for reads and writes at explicit offsets, so no shared file position is
 * involved. Transfers loop until every byte is moved, and each write first asks DiskWriteAllowance
 * how much may go out.
 */
#include "platform/RandomAccessFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "platform/Files.h"
#include "platform/Paths.h"

namespace platform {

bool RandomAccessFile::Open(std::string_view path, Mode mode) {
    Close();
    int flags = O_RDWR | O_CLOEXEC;
    // O_TRUNC is not set in either mode, so existing content survives opening.
    if (mode != Mode::ExistingOnly) flags |= O_CREAT;
    path_ = ResolvePath(path).string();
    fd_ = ::open(path_.c_str(), flags, 0644);
    return fd_ >= 0;
}

void RandomAccessFile::Close() {
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
}

int64_t RandomAccessFile::Size() const {
    struct stat st;
    if (fd_ < 0 || ::fstat(fd_, &st) != 0) return -1;
    return static_cast<int64_t>(st.st_size);
}

bool RandomAccessFile::ReadAt(int64_t offset, void* buffer, size_t size) const {
    auto* out = static_cast<char*>(buffer);
    while (size > 0) {
        const ssize_t n = ::pread(fd_, out, size, offset);
        if (n < 0 && errno == EINTR) continue;
        // Zero means the file ended before `size` bytes; the buffer may already be partly filled
        // when this returns false.
        if (n <= 0) return false;
        out += n;
        offset += n;
        size -= static_cast<size_t>(n);
    }
    return true;
}

bool RandomAccessFile::WriteAt(int64_t offset, const void* bytes, size_t size) {
    const auto* in = static_cast<const char*>(bytes);
    while (size > 0) {
        // Asked again each round for the bytes still left. A refusal midway returns false, but the
        // pieces already written stay in the file.
        const size_t allowed = DiskWriteAllowance(path_, static_cast<size_t>(offset), size);
        if (allowed == 0) return false;
        const ssize_t n = ::pwrite(fd_, in, allowed, offset);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        in += n;
        offset += n;
        size -= static_cast<size_t>(n);
    }
    return true;
}

bool RandomAccessFile::Truncate(int64_t size) { return fd_ >= 0 && ::ftruncate(fd_, size) == 0; }

}  // namespace platform
