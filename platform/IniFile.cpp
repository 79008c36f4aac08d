/*
 * Reads and edits ini files by loading the whole file into a list of classified lines for each
 * call; nothing is cached between calls. Lookups use the parsed names and values, while saving
 * joins the lines' raw text, so a change must update both. Edits hold one process-wide mutex from
 * load to save, which keeps two threads from losing each other's changes. The AppProfile functions
 * run the same calls on a file named after the current registry key.
 */
#include "platform/IniFile.h"

#include <cstdlib>
#include <mutex>

#include "platform/Files.h"
#include "platform/Paths.h"
#include "platform/Text.h"

namespace platform {

namespace {

// The mutex is not recursive, so functions built on another Profile function, such as
// ProfileGetInt and ProfileGetKeys, must not lock it themselves.
std::mutex& IniMutex() {
    static std::mutex m;
    return m;
}

std::string_view Trim(std::string_view s) {
    size_t b = 0, e = s.size();
    while (b < e && (s[b] == ' ' || s[b] == '\t' || s[b] == '\r' || s[b] == '\n')) ++b;
    while (e > b && (s[e - 1] == ' ' || s[e - 1] == '\t' || s[e - 1] == '\r' || s[e - 1] == '\n')) --e;
    return s.substr(b, e - b);
}

// Strips one matching pair: "a b" in double quotes loses them, while mixed quotes or a single lone
// quote character stay as they are.
std::string_view Unquote(std::string_view s) {
    if (s.size() >= 2 && (s.front() == '"' || s.front() == '\'') && s.back() == s.front())
        return s.substr(1, s.size() - 2);
    return s;
}

// One line of the file as read, and what it is.
struct Line {
    // Other covers blank lines, comments and whatever can't be parsed; such lines are kept just
    // for their text.
    enum class Kind { Other, Section, Entry } kind = Kind::Other;
    std::string text;   // the line without its end
    std::string name;   // section or key name, trimmed
    std::string value;  // entry value, trimmed
};

// The line " Key = 5 " keeps its blanks in text, but gets name "Key" and value "5". A line end at
// the very end of the content adds no empty line after it.
std::vector<Line> ParseLines(const std::string& content) {
    std::vector<Line> lines;
    size_t pos = 0;
    while (pos < content.size()) {
        size_t end = content.find('\n', pos);
        if (end == std::string::npos) end = content.size();
        std::string text = content.substr(pos, end - pos);
        if (!text.empty() && text.back() == '\r') text.pop_back();
        pos = end + 1;
        Line line;
        line.text = text;
        std::string_view t = Trim(text);
        if (!t.empty() && t.front() == '[') {
            size_t close = t.find(']');
            // A header without a closing bracket stays Other, so it neither starts nor ends a
            // section. Text after the bracket survives in line.text.
            if (close != std::string_view::npos) {
                line.kind = Line::Kind::Section;
                line.name = std::string(Trim(t.substr(1, close - 1)));
            }
        } else if (!t.empty() && t.front() != ';') {
            // The first equals sign splits, so "a=b=c" gives name "a" and value "b=c".
            size_t eq = t.find('=');
            if (eq != std::string_view::npos) {
                line.kind = Line::Kind::Entry;
                line.name = std::string(Trim(t.substr(0, eq)));
                line.value = std::string(Trim(t.substr(eq + 1)));
            }
        }
        lines.push_back(std::move(line));
    }
    return lines;
}

std::vector<Line> LoadLines(std::string_view file) {
    std::optional<std::string> content = ReadWholeFile(file);
    // A missing file reads as no lines, which lets the first write create it.
    if (!content) return {};
    return ParseLines(*content);
}

bool SaveLines(std::string_view file, const std::vector<Line>& lines) {
    std::string out;
    for (const Line& line : lines) {
        out += line.text;
        // Each line gets CRLF, so a file with bare LF ends is converted by its first save.
        out += "\r\n";
    }
    return WriteWholeFile(file, out);
}

// [begin, end) of the section's lines after its header; begin == npos when absent.
std::pair<size_t, size_t> FindSection(const std::vector<Line>& lines, std::string_view section) {
    for (size_t i = 0; i < lines.size(); ++i) {
        // The first match wins; a later section of the same name is not looked at. For the lines
        // [A], x=1, y=2, [B], looking up "a" gives {1, 3}.
        if (lines[i].kind == Line::Kind::Section && EqualsIgnoreCase(lines[i].name, section)) {
            size_t end = i + 1;
            while (end < lines.size() && lines[end].kind != Line::Kind::Section) ++end;
            return {i + 1, end};
        }
    }
    return {std::string::npos, std::string::npos};
}

std::string Limit(std::string_view value, size_t maxLength) {
    if (maxLength == 0) return std::string(value);
    // One byte is set aside for the terminator of the caller's buffer: maxLength 4 cuts "hello" to
    // "hel" but leaves "abc" whole, and 1 gives an empty string.
    if (value.size() + 1 > maxLength) value = value.substr(0, maxLength - 1);
    return std::string(value);
}

std::string& RegistryKeyName() {
    static std::string name = "deva";
    return name;
}

}  // namespace

std::string ProfileGetString(std::string_view file, std::string_view section, std::string_view key,
                             std::string_view defaultValue, size_t maxLength) {
    std::lock_guard lock(IniMutex());
    std::vector<Line> lines = LoadLines(file);
    auto [begin, end] = FindSection(lines, section);
    if (begin != std::string::npos) {
        for (size_t i = begin; i < end; ++i)
            if (lines[i].kind == Line::Kind::Entry && EqualsIgnoreCase(lines[i].name, key))
                return Limit(Unquote(lines[i].value), maxLength);
    }
    // The profile functions drop trailing blanks of the default.
    std::string_view def = defaultValue;
    while (!def.empty() && def.back() == ' ') def.remove_suffix(1);
    // Unlike a stored value, the default is not unquoted and loses just its trailing spaces.
    return Limit(def, maxLength);
}

int ProfileGetInt(std::string_view file, std::string_view section, std::string_view key, int defaultValue) {
    // A marker passed as the default tells a missing key from a stored value. It has no trailing
    // spaces, so ProfileGetString hands it back unchanged and the comparison works.
    static const std::string missing("\x01missing\x01");
    std::string text = ProfileGetString(file, section, key, missing);
    if (text == missing) return defaultValue;
    // Base 10 stops at the first other character: "12abc" gives 12 and "0x10" gives 0.
    return static_cast<int>(std::strtol(text.c_str(), nullptr, 10));
}

bool ProfileWriteString(std::string_view file, std::string_view section, std::string_view key,
                        std::optional<std::string_view> value) {
    std::lock_guard lock(IniMutex());
    std::vector<Line> lines = LoadLines(file);
    auto [begin, end] = FindSection(lines, section);
    if (begin == std::string::npos) {
        // Deleting from a section that doesn't exist counts as success and leaves the file
        // untouched.
        if (!value) return true;
        Line header;
        header.kind = Line::Kind::Section;
        header.name = std::string(section);
        header.text = "[" + std::string(section) + "]";
        lines.push_back(header);
        // The empty range makes the search below find nothing, so the new entry lands right after
        // the header.
        begin = end = lines.size();
    }
    for (size_t i = begin; i < end; ++i) {
        if (lines[i].kind == Line::Kind::Entry && EqualsIgnoreCase(lines[i].name, key)) {
            if (value) {
                lines[i].value = std::string(*value);
                // The key keeps the spelling it has in the file, but blanks around the equals sign
                // are lost. text must be rebuilt because it is what SaveLines writes.
                lines[i].text = lines[i].name + "=" + std::string(*value);
            } else {
                lines.erase(lines.begin() + static_cast<long>(i));
            }
            // Returning at the first match leaves later duplicates alone, and the index i isn't
            // used again after an erase.
            return SaveLines(file, lines);
        }
    }
    if (!value) return true;
    // A new key goes after the section's last entry, before trailing blank lines.
    size_t at = end;
    while (at > begin && Trim(lines[at - 1].text).empty()) --at;
    Line entry;
    entry.kind = Line::Kind::Entry;
    entry.name = std::string(key);
    entry.value = std::string(*value);
    entry.text = std::string(key) + "=" + std::string(*value);
    // For [A], x=1, a blank line and [B], begin is 1 and end is 3; the blank moves at back to 2,
    // so the key goes right under x=1.
    lines.insert(lines.begin() + static_cast<long>(at), entry);
    return SaveLines(file, lines);
}

bool ProfileWriteInt(std::string_view file, std::string_view section, std::string_view key, int value) {
    std::string text = std::to_string(value);
    return ProfileWriteString(file, section, key, std::string_view(text));
}

bool ProfileDeleteSection(std::string_view file, std::string_view section) {
    std::lock_guard lock(IniMutex());
    std::vector<Line> lines = LoadLines(file);
    auto [begin, end] = FindSection(lines, section);
    if (begin == std::string::npos) return true;
    // begin is the line after the header, so begin - 1 removes the header along with the body,
    // comments included.
    lines.erase(lines.begin() + static_cast<long>(begin - 1), lines.begin() + static_cast<long>(end));
    return SaveLines(file, lines);
}

std::vector<std::pair<std::string, std::string>> ProfileGetSectionPairs(std::string_view file,
                                                                        std::string_view section) {
    std::lock_guard lock(IniMutex());
    std::vector<Line> lines = LoadLines(file);
    auto [begin, end] = FindSection(lines, section);
    std::vector<std::pair<std::string, std::string>> out;
    if (begin == std::string::npos) return out;
    // Duplicate keys are all returned, in file order.
    for (size_t i = begin; i < end; ++i)
        if (lines[i].kind == Line::Kind::Entry) out.emplace_back(lines[i].name, std::string(Unquote(lines[i].value)));
    return out;
}

std::vector<std::string> ProfileGetSection(std::string_view file, std::string_view section) {
    std::vector<std::string> out;
    // The text is rebuilt from the parsed pair, so blanks around the equals sign and enclosing
    // quotes in the file don't appear here.
    for (auto& [k, v] : ProfileGetSectionPairs(file, section)) out.push_back(k + "=" + v);
    return out;
}

bool ProfileWriteSection(std::string_view file, std::string_view section, const std::vector<std::string>& entries) {
    std::lock_guard lock(IniMutex());
    std::vector<Line> lines = LoadLines(file);
    auto [begin, end] = FindSection(lines, section);
    std::vector<Line> body;
    for (const std::string& text : entries) {
        std::vector<Line> parsed = ParseLines(text);
        // Just the first line of each entry is taken, so a line break inside one can't add further
        // lines. An empty entry becomes a blank line.
        body.push_back(parsed.empty() ? Line{} : parsed.front());
    }
    if (begin == std::string::npos) {
        Line header;
        header.kind = Line::Kind::Section;
        header.name = std::string(section);
        header.text = "[" + std::string(section) + "]";
        lines.push_back(header);
        lines.insert(lines.end(), body.begin(), body.end());
    } else {
        // The header stays, while the old comments and blank lines go with the entries. begin is
        // still a valid position afterwards, since everything erased lies at or after it.
        lines.erase(lines.begin() + static_cast<long>(begin), lines.begin() + static_cast<long>(end));
        lines.insert(lines.begin() + static_cast<long>(begin), body.begin(), body.end());
    }
    return SaveLines(file, lines);
}

std::vector<std::string> ProfileGetSectionNames(std::string_view file) {
    std::lock_guard lock(IniMutex());
    std::vector<std::string> out;
    // A section that appears twice in the file is listed twice, although the lookups reach just
    // the first one.
    for (const Line& l : LoadLines(file))
        if (l.kind == Line::Kind::Section) out.push_back(l.name);
    return out;
}

std::vector<std::string> ProfileGetKeys(std::string_view file, std::string_view section) {
    std::vector<std::string> out;
    for (auto& [k, v] : ProfileGetSectionPairs(file, section)) out.push_back(k);
    return out;
}

void SetRegistryKey(std::string_view keyName) {
    std::lock_guard lock(IniMutex());
    // Later AppProfile calls use the new file; values already written under the earlier key are
    // not moved.
    RegistryKeyName() = std::string(keyName);
}

std::string RegistryProfileFile() {
    std::string name;
    {
        std::lock_guard lock(IniMutex());
        name = RegistryKeyName();
    }
    // Runs on each call, so even an AppProfile read creates the folder.
    CreateFolders("Registry");
    return "Registry\\" + name + ".ini";
}

std::string AppProfileGetString(std::string_view section, std::string_view key, std::string_view defaultValue) {
    return ProfileGetString(RegistryProfileFile(), section, key, defaultValue);
}
int AppProfileGetInt(std::string_view section, std::string_view key, int defaultValue) {
    return ProfileGetInt(RegistryProfileFile(), section, key, defaultValue);
}
bool AppProfileWriteString(std::string_view section, std::string_view key, std::string_view value) {
    // The value here is not optional, so this wrapper can store an empty value but can't delete a
    // key.
    return ProfileWriteString(RegistryProfileFile(), section, key, value);
}
bool AppProfileWriteInt(std::string_view section, std::string_view key, int value) {
    return ProfileWriteInt(RegistryProfileFile(), section, key, value);
}

}  // namespace platform
