#pragma once
// The allowed-market list of a login that grants every exchange of
// CODE\CODEBOOK.DAT: ids in decimal, each followed by ";". The demo
// provider's store and the shell's tests use it.
#include <string>

std::string EveryCodeBookMarket();
