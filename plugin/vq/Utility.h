#pragma once
// Text and path helpers of the plug-in's support library.
#include <string>
#include <string_view>

namespace vq {
namespace core {
class ImplGlobal;
}

// The folder of a program path: cut at its last "\" (else its last "/"), the
// separator kept; empty when the path has neither.
std::string GetModuleFolder(std::string_view programPath);
// Fills the module name (the file name up to its first ".") and folder of
// the global from the program path and the host's folder, then the data
// folder (folder + name + "/"), which it creates. -1 when the name or the
// folder is empty (the data folder stays empty).
int InitModulePaths(core::ImplGlobal& global, std::string_view programPath, std::string_view folder);
// Creates every missing level of the path; "\" and "/" both separate. 0 when
// the path exists afterwards.
int CreateFolderPath(const char* path);
// UTF-8 to the local code page (GBK). Throws std::range_error("bad
// conversion") on invalid UTF-8 and std::range_error("can not convert
// wstring to string") for a character GBK cannot hold.
std::string Utf8ToLocal(const std::string& utf8);
// ASCII letters lower-cased, every other byte kept.
void ToLowerInPlace(std::string& text);

}  // namespace vq
