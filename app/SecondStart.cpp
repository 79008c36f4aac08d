/*
 * Both ends of a second start: one process asks through the lock name and reports the outcome, the
 * other raises its windows, and each leaves a line in the download log.
 */
#include "app/SecondStart.h"

#include <cstdio>

#include "common/LogWriters.h"
#include "platform/Text.h"
#include "platform/ui/InstanceBeacon.h"

std::string TellRunningInstance(const std::string& lockName) {
    const std::string said = platform::ui::InstanceBeacon::AskToComeForward(lockName)
                                 ? "deva 已经在运行: 已把正在运行的窗口调到前面。"
                                 : "deva 已经在运行, 但正在运行的程序没有应答。";
    WriteDownLoadLog("再次启动: " + said);
    // The message is GBK, so only the copy for the error stream is converted to UTF-8.
    std::fprintf(stderr, "%s\n", platform::GbkToUtf8(said).c_str());
    return said;
}

void ComeForwardForSecondStart() {
    platform::ui::BringShownWindowsToFront();
    WriteDownLoadLog("再次启动: 窗口已调到前面");
}
