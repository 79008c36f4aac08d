#include "platform/DynamicLibrary.h"

#include <dlfcn.h>

namespace platform {

LibraryHandle LoadLibraryFile(const std::string& path, std::string* error) {
    // NOTE: RTLD_LOCAL keeps the library's own copies of what it links from
    // binding to the host's; RTLD_NOW reports a missing symbol here, not on
    // the first call.
    dlerror();
    LibraryHandle handle = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (handle == nullptr && error != nullptr) {
        const char* text = dlerror();
        *error = text != nullptr ? text : "unknown error";
    }
    return handle;
}

void* LibraryExport(LibraryHandle library, const std::string& name) {
    if (library == nullptr) return nullptr;
    return dlsym(library, name.c_str());
}

}  // namespace platform
