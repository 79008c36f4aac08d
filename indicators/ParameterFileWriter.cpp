/*
 * Packs an indicator's parameters into a file of integers and reads the matching default file
 * back. Both directions derive a relative path from the same stored path and measure the values
 * against the layout's fields: saving insists on an exact match, while reading accepts a shorter
 * file.
 */
#include "indicators/ParameterFileWriter.h"

#include <cstdio>
#include <cstring>
#include <string>

#include "platform/Clock.h"
#include "platform/Files.h"

namespace {

// The file's path below the install folder without its leading separator.
std::string Below(const std::string& path) { return !path.empty() && path.front() == '\\' ? path.substr(1) : path; }

// The exp folder made for the first saved file is told in the install
// folder's Log.txt.
void MakeParameterFolder() {
    if (platform::FolderExists("exp")) return;
    platform::CreateFolders("exp");
    if (!platform::FolderExists("LOG")) platform::CreateFolders("LOG");
    const platform::LocalTime now = platform::NowLocal();
    char line[64];
    std::snprintf(line, sizeof line, "%04d-%02d-%02d %02d:%02d 创建EXP目录", now.year, now.month, now.day, now.hour,
                  now.minute);
    // NOTE: appended, so that the log's earlier lines stay.
    platform::AppendToFile("Log.txt", line);
}

}  // namespace

bool WriteParameterFile(const IndicatorParameterFile& file, const std::vector<int32_t>& values) {
    // A wrong count returns before the folder or the file is touched.
    if (values.size() != file.fields.size()) return false;
    MakeParameterFolder();
    std::string bytes(values.size() * sizeof(int32_t), '\0');
    for (size_t i = 0; i < values.size(); ++i) {
        const uint32_t value = static_cast<uint32_t>(values[i]);
        // Shifting the bytes out fixes their order whatever the host's: 258 is stored as 2, 1, 0,
        // 0.
        for (size_t b = 0; b < 4; ++b) bytes[i * 4 + b] = static_cast<char>((value >> (8 * b)) & 0xFF);
    }
    return platform::WriteWholeFile(Below(file.path), bytes);
}

std::optional<std::vector<int32_t>> ReadDefaultParameters(const IndicatorParameterFile& file) {
    std::string name = Below(file.path);
    const size_t slash = name.find('\\');
    if (slash == std::string::npos) return std::nullopt;
    // The folder goes in after the first remaining separator: \exp\a is read from exp\default\a.
    name.insert(slash + 1, "default\\");
    const std::optional<std::string> bytes = platform::ReadWholeFile(name);
    if (!bytes) return std::nullopt;
    std::vector<int32_t> values;
    // Only whole integers count: a 10-byte file gives two values at most.
    for (size_t i = 0; i < file.fields.size() && (i + 1) * 4 <= bytes->size(); ++i) {
        int32_t value = 0;
        std::memcpy(&value, bytes->data() + i * 4, 4);
        values.push_back(value);
    }
    return values;
}
