#pragma once
// The feed's keyless chain over a news title: every byte after the first is
// XORed with the byte before it as sent, after a rotation. Undoing it gives
// the title in the program's stored form (read with UnscrambleText). The
// agent server applies it; the converter undoes it.
#include <cstdint>

void ApplyFeedTitleChain(uint8_t* bytes, int length);
void UndoFeedTitleChain(uint8_t* bytes, int length);
