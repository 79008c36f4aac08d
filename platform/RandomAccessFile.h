#pragma once
// A file opened for reading and writing at given offsets, as the series-file
// writers need it: open an existing file or create it. A file written anew
// goes through WriteWholeFile instead, never by emptying it in place.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace platform {

class RandomAccessFile {
public:
    enum class Mode {
        ExistingOnly,     // open an existing file, never create it
        CreateOrKeep,     // create when missing, keep the content
    };

    RandomAccessFile() = default;
    RandomAccessFile(std::string_view path, Mode mode) { Open(path, mode); }
    ~RandomAccessFile() { Close(); }
    RandomAccessFile(const RandomAccessFile&) = delete;
    RandomAccessFile& operator=(const RandomAccessFile&) = delete;

    bool Open(std::string_view path, Mode mode);
    void Close();
    bool IsOpen() const { return fd_ >= 0; }

    // -1 when not open.
    int64_t Size() const;
    // True only when all `size` bytes were read or written.
    bool ReadAt(int64_t offset, void* buffer, size_t size) const;
    bool WriteAt(int64_t offset, const void* bytes, size_t size);
    bool Truncate(int64_t size);

private:
    int fd_ = -1;
    std::string path_;  // resolved, for the disk seam of the tests
};

}  // namespace platform
