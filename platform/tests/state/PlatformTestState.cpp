// The process-wide state under the platform layer the tests change: the
// install folder and the C library's locale.
#include <clocale>
#include <string>

#include "cmake/TestProcessState.h"
#include "platform/Paths.h"

namespace {

const teststate::Custom installFolder([] {
    return [saved = std::string(platform::InstallFolder())] { platform::SetInstallFolder(saved); };
});
const teststate::Custom locale([] {
    return [saved = std::string(std::setlocale(LC_ALL, nullptr))] { std::setlocale(LC_ALL, saved.c_str()); };
});

}  // namespace
