/*
 * Tries each dash or slash from left to right and compares everything after it, so one inside a
 * path fails to match and the search goes on.
 */
#include "app/ComServerSwitch.h"

#include "platform/Text.h"

ComServerSwitch FindComServerSwitch(std::string_view commandLine) {
    for (size_t at = commandLine.find_first_of("-/"); at != std::string_view::npos;
         at = commandLine.find_first_of("-/", at + 1)) {
        const std::string_view rest = commandLine.substr(at + 1);
        if (platform::EqualsIgnoreCase(rest, "UnregServer")) return ComServerSwitch::UnregServer;
        if (platform::EqualsIgnoreCase(rest, "RegServer")) return ComServerSwitch::RegServer;
    }
    return ComServerSwitch::None;
}
