#pragma once
// The local server's registration switches of the command line.
#include <string_view>

enum class ComServerSwitch { None, RegServer, UnregServer };

// Finds "-" or "/" followed by the rest of the line equal to "UnregServer"
// or "RegServer", in any case; a switch followed by more text is none.
ComServerSwitch FindComServerSwitch(std::string_view commandLine);
