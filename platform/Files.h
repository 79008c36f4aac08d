#pragma once
// Whole-file reads and writes, appends, deletes, folders and mapped reads.
// Every path goes through ResolvePath, so the program's `\` paths work.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

std::optional<std::string> ReadWholeFile(std::string_view path);
// The same for a file of at most `limit` bytes; nothing is read past the
// limit, and `tooLarge` says when the file held more.
std::optional<std::string> ReadWholeFileWithin(std::string_view path, size_t limit, bool* tooLarge = nullptr);
// The bytes go to a temporary file in the same folder, are flushed to the
// disk and renamed over the old file, so a kill or a full disk leaves the
// old file or the new one. False when the old file (or none) was kept; the
// failure is also given to the write-failure report.
bool WriteWholeFile(std::string_view path, std::string_view bytes);
// Where a failed whole-file write is told, one line naming the file and the
// cause. The program sets it at start-up to its log.
void SetWriteFailureReport(std::function<void(const std::string& message)> report);
// Removes the temporary files of whole-file writes that a killed process
// left in `folder` and the folders below it, down to `depth` levels: those
// whose writer is no longer running. The count removed.
int RemoveStaleWriteTemporaries(std::string_view folder, int depth = 2);
// Files the program looked for and could not read (missing or damaged),
// each once, the latest failure last: a start that fails names the last.
void NoteUnreadableFile(std::string_view path);
std::vector<std::string> UnreadableFiles();
void ClearUnreadableFiles();
bool AppendToFile(std::string_view path, std::string_view bytes);
bool FileExists(std::string_view path);
bool FolderExists(std::string_view path);
// -1 when the file is missing.
int64_t FileSize(std::string_view path);
bool RemoveFile(std::string_view path);
bool RenameFile(std::string_view from, std::string_view to);
// Creates the folder and its parents; true when it exists afterwards.
bool CreateFolders(std::string_view path);

// Tests hold files open as another program would: while set, a path for
// which the predicate says true can be neither removed nor replaced by a
// whole-file write.
void SetFileInUseForTests(std::function<bool(const std::string& resolvedPath)> predicate);
// Tests stand in for the disk: before each write of `length` bytes at
// `offset` (of the temporary file of a whole-file write, or of the file
// itself for RandomAccessFile), the seam says how many the disk takes for
// `resolvedPath`; fewer than asked, then none, is a full disk.
void SetWriteLimitForTests(
    std::function<size_t(const std::string& resolvedPath, size_t offset, size_t length)> limit);
// How many of `length` bytes the disk takes: all of them unless a test
// stands in for it.
size_t DiskWriteAllowance(const std::string& resolvedPath, size_t offset, size_t length);

// A read-only mapping of a whole file; empty when the file is missing or empty.
class MappedFile {
public:
    MappedFile() = default;
    explicit MappedFile(std::string_view path);
    ~MappedFile();
    MappedFile(const MappedFile&) = delete;
    MappedFile& operator=(const MappedFile&) = delete;
    MappedFile(MappedFile&& other) noexcept;
    MappedFile& operator=(MappedFile&& other) noexcept;

    bool IsOpen() const { return data_ != nullptr; }
    const unsigned char* Data() const { return data_; }
    size_t Size() const { return size_; }

private:
    void Close();
    const unsigned char* data_ = nullptr;  // Owned mapping.
    size_t size_ = 0;
};

}  // namespace platform
