/*
 * Path and text helpers that work on bytes. The path half splits a program path into the global's
 * name and folder fields and creates the data folder level by level, taking both slash styles. The
 * text half checks UTF-8 strictly by itself before iconv turns it into GBK.
 */
#include "plugin/vq/Utility.h"

#include <iconv.h>
#include <sys/stat.h>

#include <cerrno>
#include <cstring>
#include <stdexcept>

#include "plugin/vq/ImplGlobal.h"

namespace vq {

namespace {
bool IsFolder(const std::string& path) {
    struct stat info {};
    return ::stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

int MakeFolder(const std::string& path) {
    if (path.empty() || IsFolder(path)) return 0;
    // EEXIST counts as success, as another thread or process may create the folder between the
    // check and mkdir.
    return ::mkdir(path.c_str(), 0755) == 0 || errno == EEXIST ? 0 : -1;
}

void CopyBounded(char* field, size_t width, std::string_view text) {
    // One byte is kept for the terminator, so width must be at least 1; longer text is cut.
    size_t n = std::min(text.size(), width - 1);
    std::memcpy(field, text.data(), n);
    field[n] = '\0';
}

// The length of the UTF-8 sequence at text[i], 0 when it is not valid.
size_t Utf8SequenceLength(const std::string& text, size_t i) {
    auto byte = [&](size_t k) { return static_cast<unsigned char>(text[k]); };
    unsigned char lead = byte(i);
    // The lead byte's top bits give the length, and its remaining bits start the code. For C3 A9,
    // C3 >> 5 is 6, so the length is 2; the code starts as 3 and becomes (3 << 6) | 0x29 = 0xE9.
    size_t length = lead < 0x80 ? 1 : (lead >> 5) == 0x6 ? 2 : (lead >> 4) == 0xE ? 3 : (lead >> 3) == 0x1E ? 4 : 0;
    if (length == 0 || i + length > text.size()) return 0;
    uint32_t code = length == 1 ? lead : length == 2 ? lead & 0x1F : length == 3 ? lead & 0x0F : lead & 0x07;
    for (size_t k = 1; k < length; ++k) {
        if ((byte(i + k) & 0xC0) != 0x80) return 0;
        code = (code << 6) | (byte(i + k) & 0x3F);
    }
    // Smallest code each length may carry, indexed by length. C0 80 decodes to 0, below 0x80, and
    // is refused as overlong; surrogates are refused too.
    static constexpr uint32_t kLeast[] = {0, 0, 0x80, 0x800, 0x10000};
    if (code < kLeast[length] || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) return 0;
    return length;
}
}  // namespace

std::string GetModuleFolder(std::string_view programPath) {
    // A backslash wins even when a slash comes later: "C:\app/x.exe" gives "C:\".
    size_t cut = programPath.find_last_of('\\');
    if (cut == std::string_view::npos) cut = programPath.find_last_of('/');
    if (cut == std::string_view::npos) return {};
    return std::string(programPath.substr(0, cut + 1));
}

int InitModulePaths(core::ImplGlobal& global, std::string_view programPath, std::string_view folder) {
    size_t cut = programPath.find_last_of("\\/");
    std::string_view file = cut == std::string_view::npos ? programPath : programPath.substr(cut + 1);
    // "tool.v2.dll" becomes "tool", while a name that starts with a dot becomes empty and leads to
    // -1.
    file = file.substr(0, file.find('.'));
    CopyBounded(global.moduleName, sizeof global.moduleName, file);
    CopyBounded(global.moduleFolder, sizeof global.moduleFolder, folder);
    global.dataFolder[0] = '\0';
    if (file.empty() || folder.empty()) return -1;
    char separator = folder.back() == '\\' ? '\\' : '/';
    // Nothing is put between folder and name, so the folder must arrive with its trailing
    // separator.
    std::string data = std::string(folder) + std::string(file) + separator;
    CopyBounded(global.dataFolder, sizeof global.dataFolder, data);
    CreateFolderPath(global.dataFolder);
    return 0;
}

int CreateFolderPath(const char* path) {
    std::string text(path ? path : "");
    if (text.empty()) return -1;
    if (IsFolder(text)) return 0;
    // Starting at 1 keeps a leading separator from producing an empty prefix. "/a/b/" makes "/a",
    // then "/a/b", and the last call finds the folder there.
    for (size_t i = 1; i < text.size(); ++i) {
        if (text[i] != '\\' && text[i] != '/') continue;
        std::string prefix = text.substr(0, i);
        for (char& c : prefix)
            if (c == '\\') c = '/';
        if (MakeFolder(prefix) != 0) return -1;
    }
    for (char& c : text)
        if (c == '\\') c = '/';
    return MakeFolder(text);
}

std::string Utf8ToLocal(const std::string& utf8) {
    if (utf8.empty()) return {};
    // Checked in full first, so that bad input gets its own error and does not surface as an iconv
    // failure.
    for (size_t i = 0; i < utf8.size();) {
        size_t length = Utf8SequenceLength(utf8, i);
        if (length == 0) throw std::range_error("bad conversion");
        i += length;
    }
    iconv_t converter = ::iconv_open("GBK", "UTF-8");
    if (converter == reinterpret_cast<iconv_t>(-1)) throw std::range_error("can not convert wstring to string");
    // GBK needs at most two bytes for a character that takes at least one in UTF-8, so twice the
    // size is enough.
    std::string out(utf8.size() * 2 + 4, '\0');
    char* in = const_cast<char*>(utf8.data());
    size_t inLeft = utf8.size();
    char* to = out.data();
    size_t outLeft = out.size();
    size_t result = ::iconv(converter, &in, &inLeft, &to, &outLeft);
    ::iconv_close(converter);
    if (result == static_cast<size_t>(-1)) throw std::range_error("can not convert wstring to string");
    out.resize(out.size() - outLeft);
    // NOTE: the text ends at its first NUL, as the converted buffer did.
    out.resize(std::strlen(out.c_str()));
    return out;
}

void ToLowerInPlace(std::string& text) {
    for (char& c : text)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
}

}  // namespace vq
