// The process-wide state under the platform layer the tests change: the
// install folder, the C library's locale and the record of look faults.
#include <clocale>
#include <string>

#include "cmake/TestProcessState.h"
#include "platform/LookFaults.h"
#include "platform/Paths.h"

namespace {

const teststate::Custom installFolder([] {
    return [saved = std::string(platform::InstallFolder())] { platform::SetInstallFolder(saved); };
});
const teststate::Custom locale([] {
    return [saved = std::string(std::setlocale(LC_ALL, nullptr))] { std::setlocale(LC_ALL, saved.c_str()); };
});

const teststate::Custom lookFaults([] {
    return [saved = platform::LookFaults(), recording = platform::IsTextFitRecording()] {
        platform::ClearLookFaults();
        for (const platform::LookFault& fault : saved) platform::NoteLookFault(fault);
        platform::SetTextFitRecording(recording);
    };
});

}  // namespace
