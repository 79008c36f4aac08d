#pragma once
// Ini files with the profile functions' behaviour: case-insensitive section
// and key names, values trimmed and unquoted, defaults, GBK bytes kept as
// they are, the file created on the first write, other lines left alone.
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace platform {

// maxLength is the caller's buffer size: the result keeps at most
// maxLength - 1 bytes, as a fixed buffer would. 0 means no limit.
std::string ProfileGetString(std::string_view file, std::string_view section, std::string_view key,
                             std::string_view defaultValue, size_t maxLength = 0);
// Leading sign and digits of the value; the default when the key is missing;
// 0 when the value does not start with a number.
int ProfileGetInt(std::string_view file, std::string_view section, std::string_view key, int defaultValue);
// Null value deletes the key.
bool ProfileWriteString(std::string_view file, std::string_view section, std::string_view key,
                        std::optional<std::string_view> value);
bool ProfileWriteInt(std::string_view file, std::string_view section, std::string_view key, int value);
bool ProfileDeleteSection(std::string_view file, std::string_view section);

// The "key=value" lines of a section, in file order (comments left out).
std::vector<std::string> ProfileGetSection(std::string_view file, std::string_view section);
std::vector<std::pair<std::string, std::string>> ProfileGetSectionPairs(std::string_view file,
                                                                        std::string_view section);
// Replaces a whole section with the given "key=value" lines.
bool ProfileWriteSection(std::string_view file, std::string_view section, const std::vector<std::string>& lines);
std::vector<std::string> ProfileGetSectionNames(std::string_view file);
std::vector<std::string> ProfileGetKeys(std::string_view file, std::string_view section);

// The application's own profile, standing in for its registry key: an ini file
// in the install folder named after the key, "Registry\<key>.ini".
void SetRegistryKey(std::string_view keyName);
std::string RegistryProfileFile();
std::string AppProfileGetString(std::string_view section, std::string_view key, std::string_view defaultValue);
int AppProfileGetInt(std::string_view section, std::string_view key, int defaultValue);
bool AppProfileWriteString(std::string_view section, std::string_view key, std::string_view value);
bool AppProfileWriteInt(std::string_view section, std::string_view key, int value);

}  // namespace platform
