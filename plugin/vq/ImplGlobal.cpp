#include "plugin/vq/ImplGlobal.h"

#include <unistd.h>

#include <filesystem>
#include <string>
#include <system_error>

#include "plugin/vq/Utility.h"

namespace vq::core {

namespace {
std::string ProgramPath() {
    std::error_code ec;
    return std::filesystem::read_symlink("/proc/self/exe", ec).string();
}

// NOTE: the host's install folder is its working directory in this port, so
// the host's folder the plug-in reads and writes is that one, not the one
// that holds the executable.
std::string HostFolder() {
    std::error_code ec;
    std::string folder = std::filesystem::current_path(ec).string();
    if (!folder.empty() && folder.back() != '/') folder.push_back('/');
    return folder;
}
}  // namespace

ImplGlobal::ImplGlobal() { InitModulePaths(*this, ProgramPath(), HostFolder()); }

}  // namespace vq::core
