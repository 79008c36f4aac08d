#pragma once
// A start that finds the terminal already running in this session: it asks
// the running one to come to the front and says so, on the standard error
// and in the download log, instead of ending without a word.
#include <string>

// What the second start said (GBK).
std::string TellRunningInstance(const std::string& lockName);

// The running instance's answer: its shown windows come to the front and
// the log says why.
void ComeForwardForSecondStart();
